#pragma once
#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"

namespace lurvan {

// show_type 3: the lightest network until it fails, then the next; a success starts over.
class AdsShowBehaviourWeightIsPriorityAndForce : public IAdsShowBehaviour {
public:
    void Initialize(const std::vector<AdsNetworkInfo>& networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo& network) override;
    void ReportNetworkFail(const AdsNetworkInfo& network) override;
    std::optional<AdsNetworkInfo> Next() override;

private:
    void Refill();

    std::vector<AdsNetworkInfo> networks_;
    std::vector<AdsNetworkInfo> stack_;  // back() is the top
};

}  // namespace lurvan
