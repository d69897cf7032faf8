/*
 * Carries shared ownership of the adapters, grouped by capability, to LurvanAdsManager; one
 * adapter object can sit in several lists, and its members keep it alive.
 */
#pragma once
#include <memory>
#include <vector>

#include "game/services/lurvan/ads/IAdsNetwork.h"
#include "game/services/lurvan/ads/IHasInterstitial.h"
#include "game/services/lurvan/ads/IHasRewardedVideo.h"

namespace lurvan {

struct AdsManagerCachedComponentsBundle {
    std::vector<std::shared_ptr<IAdsNetwork>> AdsNetworks;
    std::vector<std::shared_ptr<IHasInterstitial>> InterstitialsNetworks;
    std::vector<std::shared_ptr<IHasRewardedVideo>> RewardedVideos;
};

}  // namespace lurvan
