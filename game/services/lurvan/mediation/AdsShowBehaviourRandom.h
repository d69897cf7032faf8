/*
 * Chooses a network by chance in proportion to weight: weights 1 and 3 give about one pick in four
 * and three in four.
 */
#pragma once
#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"
#include "game/services/lurvan/mediation/RandomWeightedPicker.h"

namespace lurvan {

// show_type 0: a weighted random network every time; reports change nothing.
class AdsShowBehaviourRandom : public IAdsShowBehaviour {
public:
    void Initialize(const std::vector<AdsNetworkInfo>& networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    void ReportNetworkFail(const AdsNetworkInfo&) override {}
    std::optional<AdsNetworkInfo> Next() override;

private:
    std::vector<AdsNetworkInfo> networks_;
    // Empty until Initialize, so Next returns none before that.
    RandomWeightedPicker<AdsNetworkInfo> picker_;
};

}  // namespace lurvan
