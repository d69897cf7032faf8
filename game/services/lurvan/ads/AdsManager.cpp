/*
 * Creates one adapter per registered class and sorts them by the ad formats they implement, then
 * serves show requests from those lists. A request goes to a random adapter first and falls back
 * to the others. Initialize must come before interstitials and rewarded videos can be shown, and
 * ResetState empties the lists so it can run again.
 */
#include "game/services/lurvan/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "game/services/lurvan/ads/AdsAdapterRegistry.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/services/lurvan/core/Logger.h"

namespace lurvan {

void AdsManager::Initialize() {
    if (initialized_) return;
    for (const auto& entry : AdsAdapterRegistry::Entries()) {
        // A factory that returns null is skipped, so the lists hold no null adapters.
        if (auto adapter = entry.Create()) adapters_.push_back(std::move(adapter));
    }
    for (const auto& adapter : adapters_) {
        // One adapter can land in several lists, which then share ownership of the same object.
        if (auto i = std::dynamic_pointer_cast<IHasInterstitial>(adapter)) interstitials_.push_back(i);
        if (auto r = std::dynamic_pointer_cast<IHasRewardedVideo>(adapter)) rewardedVideos_.push_back(r);
        if (auto b = std::dynamic_pointer_cast<IHasBanner>(adapter)) banners_.push_back(b);
    }
    // Runs after sorting, so all lists are complete before any adapter's own start-up code
    // executes.
    for (const auto& adapter : adapters_) adapter->Initialize();
    initialized_ = true;
}

// Returns true once an adapter accepts the request. Before Initialize it returns false without
// calling either callback.
bool AdsManager::ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed) {
    if (!initialized_) {
        engine::Log::Error("Ads Manager is not initialized!");
        return false;
    }
    auto pick = ListExtensions::RandomItem(interstitials_);
    if (!pick) {
        if (onFailed) onFailed();
        return false;
    }
    // The callbacks are passed as copies, not moved, because the next adapter needs them if this
    // one refuses.
    if (pick->ShowInterstitial(onCompleted, onFailed)) return true;
    // Asks the adapters in registration order and stops at the first that accepts.
    for (const auto& adapter : interstitials_) {
        if (adapter->ShowInterstitial(onCompleted, onFailed)) return true;
    }
    if (onFailed) onFailed();
    return false;
}

// Follows the same steps as ShowInterstitial, on the rewarded video list.
bool AdsManager::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFailed) {
    if (!initialized_) {
        Logger::Error("Ads Manager is not initialized!");
        return false;
    }
    auto pick = ListExtensions::RandomItem(rewardedVideos_);
    if (!pick) {
        if (onFailed) onFailed();
        return false;
    }
    if (pick->ShowRewardedVideo(onComplete, onFailed)) return true;
    for (const auto& adapter : rewardedVideos_) {
        if (adapter->ShowRewardedVideo(onComplete, onFailed)) return true;
    }
    if (onFailed) onFailed();
    return false;
}

// One adapter with an ad ready is enough, since ShowInterstitial goes through the list when its
// random pick refuses.
bool AdsManager::HasInterstitial() {
    if (!initialized_) return false;
    for (const auto& adapter : interstitials_)
        if (adapter->HasInterstitial()) return true;
    return false;
}

bool AdsManager::HasRewardedVideo() {
    if (!initialized_) return false;
    for (const auto& adapter : rewardedVideos_)
        if (adapter->HasRewardedVideo()) return true;
    return false;
}

bool AdsManager::ShowBanner() {
    if (auto banner = ListExtensions::RandomItem(banners_)) banner->ShowBanner();
    return true;
}

void AdsManager::HideBanner() {
    // ShowBanner doesn't record which adapter it picked, so all of them are told to hide.
    for (const auto& banner : banners_) banner->HideBanner();
}

AdsManagerCachedComponentsBundle AdsManager::GetCachedComponentsBundle() {
    // Banner adapters have no list of their own in the bundle; they appear only among all
    // adapters.
    return AdsManagerCachedComponentsBundle{adapters_, interstitials_, rewardedVideos_};
}

// Drops this manager's share of the adapters; the next Initialize creates new ones from the
// registry.
void AdsManager::ResetState() {
    adapters_.clear();
    interstitials_.clear();
    rewardedVideos_.clear();
    banners_.clear();
    initialized_ = false;
}

}  // namespace lurvan
