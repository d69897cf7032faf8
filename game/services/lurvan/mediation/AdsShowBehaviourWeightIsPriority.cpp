/*
 * Walks a list sorted once in Initialize, using an index that wraps to the start.
 */
#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriority.h"

#include <algorithm>

namespace lurvan {

void AdsShowBehaviourWeightIsPriority::Initialize(const std::vector<AdsNetworkInfo>& networks) {
    networks_ = SortedByWeight(networks);
    index_ = 0;
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriority::Next() {
    if (networks_.empty()) return std::nullopt;
    const int count = static_cast<int>(networks_.size());
    AdsNetworkInfo answer = networks_[static_cast<std::size_t>(std::clamp(index_, 0, count - 1))];
    ++index_;
    // With three networks the index runs 0, 1, 2 and then 0 again, one step per call.
    if (index_ >= count) index_ = 0;
    return answer;
}

}  // namespace lurvan
