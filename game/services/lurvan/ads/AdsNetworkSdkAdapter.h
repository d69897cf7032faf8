/*
 * Declares an adapter that faces two ways: the game calls it through the capability interfaces,
 * and the ad service calls it through three listener interfaces. The game id and placement ids are
 * static and shared by all instances, while readiness and waiting callbacks belong to one
 * instance. Set the ids before Initialize, and create the object under a shared_ptr, because the
 * service is handed weak pointers to it.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/sdk/AdInitListener.h"
#include "engine/sdk/AdLoadListener.h"
#include "engine/sdk/AdShowListener.h"
#include "game/services/lurvan/ads/AdsUnits.h"
#include "game/services/lurvan/ads/IAdsNetwork.h"
#include "game/services/lurvan/ads/IHasInterstitial.h"
#include "game/services/lurvan/ads/IHasRewardedVideo.h"

namespace lurvan {

// The ad adapter over the engine's advertising service: keeps each placement loaded, shows it,
// and turns the service's callbacks into the caller's completion and failure callbacks.
class AdsNetworkSdkAdapter : public IAdsNetwork,
                             public IHasInterstitial,
                             public IHasRewardedVideo,
                             public engine::AdInitListener,
                             public engine::AdLoadListener,
                             public engine::AdShowListener,
                             public std::enable_shared_from_this<AdsNetworkSdkAdapter> {
public:
    // The name this class registers under. LurvanAdsManager compares registry names with network
    // names when no explicit id mapping exists.
    static constexpr const char* ClassName = "lurvan::AdsNetworkSdkAdapter";

    // State of one placement between load and show. The callbacks are filled only while a show is
    // pending.
    struct AdUnitContext {
        AdsUnits Unit = AdsUnits::Interstitial;
        std::function<void()> OnCompleted;
        std::function<void()> OnFailed;
        // Set by a load report and cleared as a show starts, so it never covers two shows.
        bool Ready = false;
    };
    // The advert event the analytics module records (action "show").
    struct AdAnalyticsEvent {
        std::string Action;
        std::string AdType;  // "interstitial" or "rewarded_video"
        std::string NetworkName;
        std::string PlacementId;
    };
    // Static, so listeners subscribe once for all instances. It is raised only when a show is
    // handed to the service, not for refused requests.
    static inline engine::Event<const AdAnalyticsEvent&> OnAdAnalyticsEvent;

    // The advertising service's game id (from the service settings unless set).
    static const std::string& GameId();
    static void SetGameId(const std::string& gameId);
    // Used as the key into contexts_ as well as the id sent to the service, so both must agree
    // from Initialize onwards.
    static inline std::string AdUnitIntersitial = "Interstitial_Android";
    static inline std::string AdUnitRewarded = "Rewarded_Android";
    static inline std::string AdUnitBanner = "Banner_Android";
    static void SetAdUnitId(AdsUnits unit, const std::string& id);
    // For callers that hold the unit as a number; values outside 0 to 2 are ignored.
    static void SetAdUnitId(int unit, const std::string& id);
    // Back to the settings' game id and the built-in placements.
    static void ResetStaticSettings();

    // Service callbacks.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdInitError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, engine::AdLoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::AdShowError error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, engine::AdShowCompletion state) override;

    void Initialize() override;
    bool ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed) override;
    void PreloadInterstitial() override;
    bool HasInterstitial() override;
    bool ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFailed) override;
    void PreloadRewardedVideos() override;
    bool HasRewardedVideo() override;

    // False for an unknown placement as well as for one not loaded yet.
    bool IsAdUnitReady(const std::string& placementId) const;
    void SetAdUnitReady(const std::string& placementId);

private:
    void Load(const std::string& placementId);
    AdUnitContext* Context(const std::string& placementId);

    // Unset means not yet read from the settings, which differs from a game id set to empty text:
    // that one is kept and stops Initialize.
    static inline std::optional<std::string> gameId_;
    // Keyed by placement id, since that is all the service callbacks pass back.
    std::map<std::string, AdUnitContext> contexts_;
};

}  // namespace lurvan
