#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "game/services/lurvan/ads/AdsAdapterRegistry.h"
#include "game/services/lurvan/ads/AdsManagerCachedComponentsBundle.h"

namespace lurvan {

// The game's advert API: interstitials paced per location by game time and rewarded videos, each
// through the network mediation names, with up to ten attempts. Without a configuration it falls
// back to AdsManager's unmediated rules.
class LurvanAdsManager {
public:
    static void Initialize();
    static bool Initialized() { return initialized_; }

    // Registers the adapter class that serves a network name of the configuration.
    static void SetIdForAd(const std::string& id, std::type_index adapterClass);
    template <class T>
    static void SetIdForAd(const std::string& id) {
        SetIdForAd(id, std::type_index(typeid(T)));
    }

    static bool ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed,
                                 const std::string& location);
    static bool HasInterstitial(const std::string& location);
    static bool CanShowInterstitial(const std::string& location);
    static void ResetInterstitialTimer(const std::string& location);
    static float GetInterstitialTimeLeftToShow(const std::string& location);
    static float CalculateNextInterstitialTimeForLocation(const std::string& location);
    static float GetInterstitialDelay(const std::string& location);
    static bool ShowDefaultInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed,
                                        const std::string& location);
    static bool ShowRewardedVideo(std::function<void()> onCompleted, std::function<void()> onFailed);
    static bool HasRewardedVideo();
    static bool ShowBanner();
    static void HideBanner();
    static std::shared_ptr<IHasInterstitial> GetInterstitialNetworkByName(const std::string& name);
    static std::shared_ptr<IHasRewardedVideo> GetRewardedNetworkByName(const std::string& name);

    static const std::map<std::string, float>& NextInterstitialsTimesMap() { return nextInterstitialsTimesMap_; }
    // Back to the state of a fresh start (a new run; tests use it between cases).
    static void ResetState();

private:
    static constexpr int kAttempts = 10;

    static inline AdsManagerCachedComponentsBundle bundle_;
    static inline std::map<std::string, std::type_index> idMap_;
    static inline bool initialized_ = false;
    static inline std::map<std::string, float> nextInterstitialsTimesMap_;
};

}  // namespace lurvan
