#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "game/services/lurvan/config/AdsNetworkInfo.h"

namespace lurvan {

// A show strategy: which network of one ad type serves next, moved on by reports.
class IAdsShowBehaviour {
public:
    virtual ~IAdsShowBehaviour() = default;
    virtual void Initialize(const std::vector<AdsNetworkInfo>& networks) = 0;
    virtual void ReportNetworkSuccess(const AdsNetworkInfo& network) = 0;
    virtual void ReportNetworkFail(const AdsNetworkInfo& network) = 0;
    // None when the strategy cannot name a network.
    virtual std::optional<AdsNetworkInfo> Next() = 0;

    // Heaviest first; equal weights keep their configuration order.
    static std::vector<AdsNetworkInfo> SortedByWeight(std::vector<AdsNetworkInfo> networks) {
        std::stable_sort(networks.begin(), networks.end(),
                         [](const AdsNetworkInfo& a, const AdsNetworkInfo& b) { return a.Weight > b.Weight; });
        return networks;
    }
};

}  // namespace lurvan
