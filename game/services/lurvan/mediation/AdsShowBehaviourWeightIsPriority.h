/*
 * Keeps a sorted copy of the networks and the position of the next one to serve, which Next moves
 * by itself without waiting for a report.
 */
#pragma once
#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"

namespace lurvan {

// show_type 1: round robin, heaviest first; reports change nothing.
class AdsShowBehaviourWeightIsPriority : public IAdsShowBehaviour {
public:
    void Initialize(const std::vector<AdsNetworkInfo>& networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    void ReportNetworkFail(const AdsNetworkInfo&) override {}
    std::optional<AdsNetworkInfo> Next() override;

private:
    std::vector<AdsNetworkInfo> networks_;
    int index_ = 0;
};

}  // namespace lurvan
