/*
 * Declares the mediation object that answers which ad network to use next for an ad type, and the
 * small records it hands out. Its lists are filled in the constructor and then only read, while
 * the strategies owned by the groups receive the success and failure reports.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/lurvan/config/AdsNetworkInfo.h"
#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"

namespace lurvan {

// Mediation: the configured networks grouped by ad type, each group with its own show strategy.
class AdsNetworksSystem {
public:
    struct SupportedAdsType {
        int TypeId = 0;
        std::string TypeName;
    };
    // (-1, "") means no network.
    struct SupportedAdsNetwork {
        int NetworkId = -1;
        std::string NetworkName;
        friend bool operator==(const SupportedAdsNetwork&, const SupportedAdsNetwork&) = default;
    };
    // Owns its strategy through a unique_ptr, so a group can be moved but not copied.
    struct AdsNetworksGroup {
        int TypeId = 0;
        std::string TypeName;
        std::vector<AdsNetworkInfo> Networks;
        std::unique_ptr<IAdsShowBehaviour> ShowBehaviour;
        // Id and name pairs taken from Networks, prepared once so that queries need not rebuild
        // them.
        std::vector<SupportedAdsNetwork> CachedNetworks;
    };

    explicit AdsNetworksSystem(std::vector<AdsNetworkInfo> networks);

    const std::vector<SupportedAdsType>& SupportedAdsTypes() const { return supportedAdsTypes_; }
    const std::vector<SupportedAdsNetwork>& SupportedAdsNetworks() const { return supportedAdsNetworks_; }
    // Both overloads return (-1, "") when no network can be given, so check the result before
    // using it.
    SupportedAdsNetwork NextAdNetworkForType(int adTypeId);
    SupportedAdsNetwork NextAdNetworkForType(std::string_view adTypeName);
    std::vector<SupportedAdsNetwork> GetSupportedAdsNetworksForType(std::string_view adTypeName) const;
    void ReportAdNetworkSuccess(std::string_view adTypeName, std::string_view networkName);
    void ReportAdNetworkFail(std::string_view adTypeName, std::string_view networkName);

    const std::vector<AdsNetworksGroup>& Groups() const { return groups_; }

private:
    AdsNetworksGroup* GroupByName(std::string_view adTypeName);

    std::vector<AdsNetworksGroup> groups_;
    std::vector<AdsNetworkInfo> allNetworks_;
    std::vector<SupportedAdsType> supportedAdsTypes_;
    std::vector<SupportedAdsNetwork> supportedAdsNetworks_;
};

}  // namespace lurvan
