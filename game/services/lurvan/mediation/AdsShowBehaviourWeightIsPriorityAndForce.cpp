/*
 * Uses a copy of the sorted list as a stack: Next reads the top without removing it, and reports
 * change it.
 */
#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriorityAndForce.h"

namespace lurvan {

void AdsShowBehaviourWeightIsPriorityAndForce::Initialize(const std::vector<AdsNetworkInfo>& networks) {
    networks_ = SortedByWeight(networks);
    stack_.clear();
    Refill();
}

void AdsShowBehaviourWeightIsPriorityAndForce::Refill() {
    if (stack_.empty()) stack_ = networks_;
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriorityAndForce::Next() {
    Refill();
    if (stack_.empty()) return std::nullopt;
    return stack_.back();
}

void AdsShowBehaviourWeightIsPriorityAndForce::ReportNetworkSuccess(const AdsNetworkInfo&) { stack_ = networks_; }

// With weights 5, 3 and 1 the first failure moves from 1 to 3; after 5 fails too, the list starts
// again at 1.
void AdsShowBehaviourWeightIsPriorityAndForce::ReportNetworkFail(const AdsNetworkInfo&) {
    if (!stack_.empty()) stack_.pop_back();
    Refill();
}

}  // namespace lurvan
