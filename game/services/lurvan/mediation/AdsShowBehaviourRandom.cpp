/*
 * Hands the weighted draw to a picker built once per Initialize, so Next has no memory of earlier
 * picks.
 */
#include "game/services/lurvan/mediation/AdsShowBehaviourRandom.h"

namespace lurvan {

void AdsShowBehaviourRandom::Initialize(const std::vector<AdsNetworkInfo>& networks) {
    networks_ = networks;
    picker_ = RandomWeightedPicker<AdsNetworkInfo>(networks_);
}

std::optional<AdsNetworkInfo> AdsShowBehaviourRandom::Next() { return picker_.Next(); }

}  // namespace lurvan
