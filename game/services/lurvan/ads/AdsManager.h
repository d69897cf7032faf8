#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/services/lurvan/ads/AdsManagerCachedComponentsBundle.h"
#include "game/services/lurvan/ads/IAdsNetwork.h"
#include "game/services/lurvan/ads/IHasBanner.h"
#include "game/services/lurvan/ads/IHasInterstitial.h"
#include "game/services/lurvan/ads/IHasRewardedVideo.h"

namespace lurvan {

// Owns one instance of every registered ad adapter and serves adverts without mediation.
class AdsManager {
public:
    static void Initialize();
    static bool Initialized() { return initialized_; }
    static bool ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed);
    static bool HasInterstitial();
    static bool ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFailed);
    static bool HasRewardedVideo();
    static bool ShowBanner();
    static void HideBanner();
    static AdsManagerCachedComponentsBundle GetCachedComponentsBundle();

    // Drops the adapters (a new run; tests use it between cases).
    static void ResetState();

private:
    static inline std::vector<std::shared_ptr<IAdsNetwork>> adapters_;
    static inline std::vector<std::shared_ptr<IHasInterstitial>> interstitials_;
    static inline std::vector<std::shared_ptr<IHasRewardedVideo>> rewardedVideos_;
    static inline std::vector<std::shared_ptr<IHasBanner>> banners_;
    static inline bool initialized_ = false;
};

}  // namespace lurvan
