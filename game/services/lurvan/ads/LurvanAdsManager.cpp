/*
 * Decides whether an advert may be shown now and which adapter shows it. Initialize copies the
 * adapter lists from AdsManager once Lurvan is ready; until then, requests go to AdsManager
 * directly. A mediated show asks Lurvan for a network name, finds the adapter for it, tries it and
 * reports the outcome, up to kAttempts times. Interstitials must first pass a timer kept per
 * location, which a started show sets anew.
 */
#include "game/services/lurvan/ads/LurvanAdsManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/ads/AdsManager.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

float Now() { return engine::Time::time; }

// An id mapping takes precedence: if the name is mapped, only that class matches and the registry
// name is not consulted. The first match in list order wins.
template <class Capability>
std::shared_ptr<Capability> FindByName(const std::vector<std::shared_ptr<Capability>>& list,
                                       const std::map<std::string, std::type_index>& idMap, const std::string& name) {
    auto mapped = idMap.find(name);
    for (const auto& adapter : list) {
        // The adapters are polymorphic, so typeid gives the concrete class behind the interface
        // pointer. The comparison is exact; a subclass of a mapped class does not match.
        std::type_index type(typeid(*adapter));
        if (mapped != idMap.end() ? type == mapped->second : AdsAdapterRegistry::NameOf(type) == name) return adapter;
    }
    return nullptr;
}

}  // namespace

void LurvanAdsManager::Initialize() {
    // Runs before the checks, so the unmediated fallback is available even when Lurvan is not
    // ready.
    AdsManager::Initialize();
    if (initialized_) return;
    if (!Lurvan::Initialized()) {
        Logger::Error("lurvan plugin is not initialized! Call Lurvan.Initialize first.");
        // initialized_ stays false here, so calling Initialize again after Lurvan is ready
        // completes the set-up.
        return;
    }
    bundle_ = AdsManager::GetCachedComponentsBundle();
    initialized_ = true;
    Logger::Info("LurvanAdsManagers successfully initialized");
}

void LurvanAdsManager::SetIdForAd(const std::string& id, std::type_index adapterClass) {
    // The first registration of an id stays; a second one is logged and dropped.
    if (idMap_.count(id)) {
        Logger::Error(id + " is already set!");
        return;
    }
    // emplace is needed because std::type_index has no default constructor, which operator[] would
    // require.
    idMap_.emplace(id, adapterClass);
}

std::shared_ptr<IHasInterstitial> LurvanAdsManager::GetInterstitialNetworkByName(const std::string& name) {
    return FindByName(bundle_.InterstitialsNetworks, idMap_, name);
}

std::shared_ptr<IHasRewardedVideo> LurvanAdsManager::GetRewardedNetworkByName(const std::string& name) {
    return FindByName(bundle_.RewardedVideos, idMap_, name);
}

// Looks for the most specific setting first: the location's own key, then the general key, then
// the built-in default. A location key of 0 therefore wins over a general 30. A negative result
// switches the location off.
float LurvanAdsManager::GetInterstitialDelay(const std::string& location) {
    std::string locationKey = fmt::format(LurvanSettings::InterstitialLocationDelayKey, location);
    if (Lurvan::HasMetadataKey(locationKey)) return static_cast<float>(Lurvan::GetMetadataValue<int>(locationKey, 0));
    if (Lurvan::HasMetadataKey(LurvanSettings::InterstitialDelayKey))
        return static_cast<float>(Lurvan::GetMetadataValue<int>(LurvanSettings::InterstitialDelayKey, 0));
    return LurvanSettings::DefaultInterstitialDelay;
}

float LurvanAdsManager::CalculateNextInterstitialTimeForLocation(const std::string& location) {
    float delay = GetInterstitialDelay(location);
    // At clock 100 a delay of 30 gives 130. A negative delay gives -1, which CanShowInterstitial
    // reads as never.
    return delay < 0.f ? -1.f : Now() + delay;
}

bool LurvanAdsManager::CanShowInterstitial(const std::string& location) {
    // The first query for a location also creates its timer entry, so this check is not free of
    // side effects. Later queries use the stored time and do not read the delay again.
    auto it = nextInterstitialsTimesMap_.find(location);
    if (it == nextInterstitialsTimesMap_.end()) {
        // The first one waits for a point on the game clock counted from app start.
        float first = GetInterstitialDelay(location) < 0.f
                          ? -1.f
                          : static_cast<float>(Lurvan::GetMetadataValue<int>(LurvanSettings::InterstitialFirstBootKey, 60));
        it = nextInterstitialsTimesMap_.emplace(location, first).first;
    }
    // With a stored 60 the answer is false at 59.9 and true at 60. The second test is needed for
    // -1, which the clock has already passed.
    return Now() >= it->second && it->second >= 0.f;
}

void LurvanAdsManager::ResetInterstitialTimer(const std::string& location) {
    nextInterstitialsTimesMap_[location] = CalculateNextInterstitialTimeForLocation(location);
}

float LurvanAdsManager::GetInterstitialTimeLeftToShow(const std::string& location) {
    auto it = nextInterstitialsTimesMap_.find(location);
    // -1 means no timer exists yet for this location. Otherwise a stored 130 gives 30 at clock 100
    // and 0 at clock 140.
    if (it == nextInterstitialsTimesMap_.end()) return -1.f;
    return std::max(0.f, it->second - Now());
}

bool LurvanAdsManager::ShowDefaultInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed,
                                               const std::string& location) {
    if (CanShowInterstitial(location)) {
        // The timer restarts before AdsManager is asked, whatever it answers.
        ResetInterstitialTimer(location);
        return AdsManager::ShowInterstitial(std::move(onCompleted), std::move(onFailed));
    }
    if (onFailed) onFailed();
    return false;
}

bool LurvanAdsManager::ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed,
                                        const std::string& location) {
    if (!initialized_) {
        Logger::Info("LurvanAdsManager is not initialized!");
        // Before initialisation all locations share the single "gameover" timer, whatever location
        // was passed.
        return ShowDefaultInterstitial(std::move(onCompleted), std::move(onFailed), "gameover");
    }
    const std::string type = LurvanSettings::InterstitialAdType;
    if (!Lurvan::IsAdTypeSupported(type)) {
        Logger::Error("interstitial is not enabled for this application!");
    } else if (!CanShowInterstitial(location)) {
        Logger::Info("Interstitial " + location + " is not ready! ");
    } else {
        // Each round asks mediation again and may get the same name twice. A name without an
        // adapter counts as a failed attempt.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::string name = Lurvan::NextAdNetworkForType(type).NetworkName;
            auto adapter = GetInterstitialNetworkByName(name);
            // The callbacks are copied, not moved, because a later round may need them. An adapter
            // returning false must not have called onFailed, or the caller would hear of the
            // failure twice.
            if (adapter && adapter->ShowInterstitial(onCompleted, onFailed)) {
                Lurvan::ReportAdNetworkSuccess(type, name);
                // Only a started show restarts the timer, so after ten failures the location can
                // be tried again at once.
                ResetInterstitialTimer(location);
                return true;
            }
            Lurvan::ReportAdNetworkFail(type, name);
            Logger::Error(fmt::format("Cant show {0}", name));
        }
    }
    // Reached when the type is unsupported, the timer has not run out or all attempts failed.
    if (onFailed) onFailed();
    return false;
}

bool LurvanAdsManager::ShowRewardedVideo(std::function<void()> onCompleted, std::function<void()> onFailed) {
    if (!initialized_) {
        Logger::Info("LurvanManager is not initialized!");
        return AdsManager::ShowRewardedVideo(std::move(onCompleted), std::move(onFailed));
    }
    const std::string type = LurvanSettings::VideoAdType;
    if (!Lurvan::IsAdTypeSupported(type)) {
        Logger::Error(fmt::format("{0} is not enabled for this application!", type));
        return false;
    }
    // Same retry loop as for interstitials, but without a timer: rewarded videos are not paced by
    // location.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = Lurvan::NextAdNetworkForType(type).NetworkName;
        auto adapter = GetRewardedNetworkByName(name);
        if (adapter && adapter->ShowRewardedVideo(onCompleted, onFailed)) {
            Lurvan::ReportAdNetworkSuccess(type, name);
            return true;
        }
        Lurvan::ReportAdNetworkFail(type, name);
        Logger::Error(fmt::format("Cant show {0}, implementation found: {1}", name, adapter ? "True" : "False"));
    }
    if (onFailed) onFailed();
    return false;
}

bool LurvanAdsManager::HasInterstitial(const std::string& location) {
    if (!initialized_) return AdsManager::HasInterstitial();
    // The timer is checked first, so a loaded advert still reads as unavailable while its location
    // is waiting.
    if (!CanShowInterstitial(location)) {
        Logger::Info("Interstitial " + location + " is not ready! ");
        return false;
    }
    // Goes through all supported networks instead of asking for mediation's next pick, and reports
    // nothing, so a query does not count as an attempt.
    for (const auto& network : Lurvan::GetSupportedAdsNetworksForType(LurvanSettings::InterstitialAdType)) {
        auto adapter = GetInterstitialNetworkByName(network.NetworkName);
        if (adapter && adapter->HasInterstitial()) return true;
    }
    return false;
}

bool LurvanAdsManager::HasRewardedVideo() {
    if (!initialized_) return AdsManager::HasRewardedVideo();
    for (const auto& network : Lurvan::GetSupportedAdsNetworksForType(LurvanSettings::VideoAdType)) {
        auto adapter = GetRewardedNetworkByName(network.NetworkName);
        if (adapter && adapter->HasRewardedVideo()) return true;
    }
    return false;
}

// Banners bypass mediation and need no initialisation of this class.
bool LurvanAdsManager::ShowBanner() { return AdsManager::ShowBanner(); }
void LurvanAdsManager::HideBanner() { AdsManager::HideBanner(); }

void LurvanAdsManager::ResetState() {
    bundle_ = {};
    // The id mappings go too, so SetIdForAd has to be called again for the new run.
    idMap_.clear();
    initialized_ = false;
    nextInterstitialsTimesMap_.clear();
}

}  // namespace lurvan
