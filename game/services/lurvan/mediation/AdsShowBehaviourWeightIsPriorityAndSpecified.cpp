#include "game/services/lurvan/mediation/AdsShowBehaviourWeightIsPriorityAndSpecified.h"

#include "game/services/lurvan/Lurvan.h"

namespace lurvan {

void AdsShowBehaviourWeightIsPriorityAndSpecified::Initialize(const std::vector<AdsNetworkInfo>& networks) {
    networks_ = SortedByWeight(networks);
    stack_.clear();
    Refill();
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::UpdateCount() {
    if (stack_.empty()) return;
    const std::string& name = stack_.back().NetworkName;
    showingsLeft_ = Lurvan::HasMetadataKey(name) ? Lurvan::GetMetadataValue<int>(name, 0) : 1;
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::Refill() {
    if (!stack_.empty()) return;
    stack_ = networks_;
    UpdateCount();
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriorityAndSpecified::Next() {
    // Every network gets one look per call: when all of them have fewer than one showing the
    // server has switched this ad type off, and going round again would never end.
    for (std::size_t popped = 0;; ++popped) {
        Refill();
        if (stack_.empty()) return std::nullopt;
        if (showingsLeft_ >= 1) {
            --showingsLeft_;
            return stack_.back();
        }
        if (popped >= networks_.size()) return std::nullopt;
        stack_.pop_back();
        UpdateCount();
    }
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::ReportNetworkFail(const AdsNetworkInfo&) {
    if (!stack_.empty()) stack_.pop_back();
    UpdateCount();
    Refill();
}

}  // namespace lurvan
