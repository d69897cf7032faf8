#pragma once
#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"

namespace lurvan {

// show_type 2: each network serves the number of times in a row that the metadata key named
// after it says (1 without a key), lightest network first; a failure moves on to the next one.
class AdsShowBehaviourWeightIsPriorityAndSpecified : public IAdsShowBehaviour {
public:
    void Initialize(const std::vector<AdsNetworkInfo>& networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    void ReportNetworkFail(const AdsNetworkInfo& network) override;
    std::optional<AdsNetworkInfo> Next() override;

    int ShowingsLeft() const { return showingsLeft_; }

private:
    void UpdateCount();
    void Refill();

    std::vector<AdsNetworkInfo> networks_;
    int showingsLeft_ = 0;
    std::vector<AdsNetworkInfo> stack_;  // back() is the top
};

}  // namespace lurvan
