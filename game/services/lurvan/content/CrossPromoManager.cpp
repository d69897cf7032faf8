/*
 * Chooses one cross-promotion video at random from the content assets, pairs it with its still
 * picture, and hands it out while its show counter goes down. FeedWithAssets has to run first,
 * because GetPromoData and CrossPromoAdClicked work on the promotion and the list it stores.
 */
#include "game/services/lurvan/content/CrossPromoManager.h"

#include <algorithm>

#include "game/services/lurvan/core/ListExtensions.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/TimeUtils.h"

namespace lurvan {
namespace {
constexpr std::string_view kPromoPrefix = "crosspromo_";
constexpr std::string_view kStaticPrefix = "crosspromostatic_";
}  // namespace

void CrossPromoManager::FeedWithAssets(const std::vector<ContentAsset>& assets) {
    std::vector<ContentAsset> eligible;
    for (const ContentAsset& asset : assets) {
        if (asset.Type != ContentType::Video || !asset.Id.starts_with(kPromoPrefix)) continue;
        // Kept before the eligibility test, so a click can also reach promotions that are expired
        // or used up.
        promotions_.push_back(asset);
        CrossPromoData data(asset);
        // A ValidTo of 0 means no expiry; otherwise it must lie later than the current second.
        if (data.ShowCounter() >= 1 && (asset.ValidTo == 0 || asset.ValidTo > TimeUtils::NowSeconds())) {
            eligible.push_back(asset);
        }
    }
    if (!eligible.empty()) {
        currentPromotion_ = std::make_shared<CrossPromoData>(ListExtensions::RandomItem(eligible));
        // The video "crosspromo_abc" looks for the still "crosspromostatic_abc".
        std::string staticId = std::string(kStaticPrefix) + currentPromotion_->VideoAsset.Id.substr(kPromoPrefix.size());
        auto still = std::find_if(assets.begin(), assets.end(), [&](const ContentAsset& a) { return a.Id == staticId; });
        if (still != assets.end() && still->Type == ContentType::Image && still->Bytes) {
            if (auto image = engine::Image::Decode(*still->Bytes)) {
                currentPromotion_->StaticFrame = std::make_shared<engine::Image>(std::move(*image));
            }
        }
    }
    // Raised even when nothing was eligible, so listeners need to check Ready().
    OnInitialized.Invoke();
}

std::shared_ptr<CrossPromoData> CrossPromoManager::GetPromoData() {
    if (!currentPromotion_) return nullptr;
    currentPromotion_->SetShowCounter(currentPromotion_->ShowCounter() - 1);
    return currentPromotion_;
}

void CrossPromoManager::CrossPromoAdClicked(const CrossPromoData* promotion) {
    if (!promotion) {
        Logger::Error("Cross Promo Data in CrossPromoAdClicked function is null");
        return;
    }
    const std::string targetUrl = promotion->VideoAsset.TargetUrl;
    // Several videos can share one target; each gets 0, below the 1 that FeedWithAssets requires.
    for (const ContentAsset& asset : promotions_) {
        if (asset.TargetUrl != targetUrl) continue;
        CrossPromoData data(asset);
        data.SetShowCounter(0);
    }
}

}  // namespace lurvan
