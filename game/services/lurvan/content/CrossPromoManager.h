#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/services/lurvan/content/ContentAsset.h"
#include "game/services/lurvan/content/CrossPromoData.h"

namespace lurvan {

// Picks, once per run, one promotion video that may still be shown and counts its showings.
class CrossPromoManager {
public:
    engine::Event<> OnInitialized;

    void FeedWithAssets(const std::vector<ContentAsset>& assets);
    bool Ready() const { return currentPromotion_ != nullptr; }
    // Each call counts as one showing. Null without a current promotion.
    std::shared_ptr<CrossPromoData> GetPromoData();
    // Stops every promotion of the clicked app until the server changes its timestamps.
    void CrossPromoAdClicked(const CrossPromoData* promotion);

    const std::vector<ContentAsset>& Promotions() const { return promotions_; }

private:
    std::shared_ptr<CrossPromoData> currentPromotion_;
    std::vector<ContentAsset> promotions_;
};

}  // namespace lurvan
