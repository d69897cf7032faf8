/*
 * Runs full-screen adverts through the engine's ad service, one state entry per placement id.
 * Initialize creates the entries and starts the service; once that succeeds, interstitial and
 * rewarded placements are loaded, and a loaded placement becomes ready. A show uses up the
 * readiness, parks the caller's callbacks in the entry and hands over to the service, whose
 * complete or failure callback takes them out, runs one of them and loads the placement again.
 * Service callbacks for placement ids without an entry change nothing here.
 */
#include "game/services/lurvan/ads/AdsNetworkSdkAdapter.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdsSystem.h"
#include "game/services/lurvan/ads/AdsAdapterRegistry.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

// Constructed during static initialisation, so the adapter registers under ClassName without an
// explicit call from game code.
AdsAdapterRegistry::Registrar<AdsNetworkSdkAdapter> registration(AdsNetworkSdkAdapter::ClassName);

engine::AdsSdk& Sdk() { return engine::AdsSystem::Current().Sdk(); }

// Empties the caller's variable before the call, so a callback that leads back here cannot run
// twice. The explicit null is needed because a moved-from std::function has an unspecified value;
// an empty callback is skipped.
void CallOnce(std::function<void()>& callback) {
    auto c = std::move(callback);
    callback = nullptr;
    if (c) c();
}

}  // namespace

const std::string& AdsNetworkSdkAdapter::GameId() {
    // The settings are read on first use and then kept, so a later change there shows only after
    // ResetStaticSettings. The returned reference points into gameId_ and must not be held across
    // that reset.
    if (!gameId_) gameId_ = LurvanSettings::AdGameId();
    return *gameId_;
}

void AdsNetworkSdkAdapter::SetGameId(const std::string& gameId) { gameId_ = gameId; }

// Changes only the shared id. Call it before Initialize, which builds the entries from the ids it
// finds then.
void AdsNetworkSdkAdapter::SetAdUnitId(AdsUnits unit, const std::string& id) {
    switch (unit) {
        case AdsUnits::Interstitial: AdUnitIntersitial = id; break;
        case AdsUnits::Rewarded: AdUnitRewarded = id; break;
        case AdsUnits::Banner: AdUnitBanner = id; break;
    }
}

void AdsNetworkSdkAdapter::SetAdUnitId(int unit, const std::string& id) {
    // The range test comes before the cast: 1 selects Rewarded, while -1 or 3 is ignored without a
    // log.
    if (unit >= 0 && unit <= 2) SetAdUnitId(static_cast<AdsUnits>(unit), id);
}

void AdsNetworkSdkAdapter::ResetStaticSettings() {
    gameId_.reset();
    AdUnitIntersitial = "Interstitial_Android";
    AdUnitRewarded = "Rewarded_Android";
    AdUnitBanner = "Banner_Android";
}

void AdsNetworkSdkAdapter::Initialize() {
    // Without a game id the service is never started and no entries exist, so shows return false.
    if (GameId().empty()) {
        engine::Log::Error("AdsNetworkSdk: the game id is empty, initialisation stops");
        return;
    }
    const std::pair<AdsUnits, std::string> units[] = {
        {AdsUnits::Interstitial, AdUnitIntersitial}, {AdsUnits::Rewarded, AdUnitRewarded}, {AdsUnits::Banner, AdUnitBanner}};
    for (const auto& [unit, id] : units) {
        if (id.empty()) engine::Log::Error("AdsNetworkSdk: the placement id of unit " + std::to_string(static_cast<int>(unit)) +
                                           " is empty, initialisation goes on");
    }
    // Entries must exist before the service starts, because SetAdUnitReady ignores unknown ids and
    // an early load report would be lost. Running this again clears readiness and pending
    // callbacks. The map is keyed by id, so units given the same id share one entry.
    for (const auto& [unit, id] : units) contexts_[id] = AdUnitContext{unit, nullptr, nullptr, false};
    // The service gets a weak pointer, which does not keep the adapter alive; weak_from_this() is
    // usable only while a shared_ptr owns the adapter.
    Sdk().Initialize(GameId(), LurvanSettings::AdTestMode(), weak_from_this());
}

void AdsNetworkSdkAdapter::Load(const std::string& placementId) { Sdk().Load(placementId, weak_from_this()); }

// Returns null for an unknown placement; otherwise the pointer stays valid while the entry remains
// in the map, as std::map does not move its nodes.
AdsNetworkSdkAdapter::AdUnitContext* AdsNetworkSdkAdapter::Context(const std::string& placementId) {
    auto it = contexts_.find(placementId);
    return it == contexts_.end() ? nullptr : &it->second;
}

bool AdsNetworkSdkAdapter::ShowInterstitial(std::function<void()> onCompleted, std::function<void()> onFailed) {
    engine::Log::Info("AdsNetworkSdk: show interstitial");
    // Checked before the entry is touched, so a refused request leaves the running advert's
    // callbacks in place.
    if (Sdk().IsShowing()) {
        engine::Log::Info("Already showing ad, skipping");
        return false;
    }
    AdUnitContext* context = Context(AdUnitIntersitial);
    if (context && context->Ready) {
        // Callbacks and the cleared flag are stored before Show, so a service callback arriving
        // during that call already finds them. Clearing Ready makes one load good for one show.
        context->OnCompleted = std::move(onCompleted);
        context->OnFailed = std::move(onFailed);
        context->Ready = false;
        OnAdAnalyticsEvent.Invoke({"show", "interstitial", LurvanSettings::AdNetworkAnalyticsName(), AdUnitIntersitial});
        Sdk().Show(AdUnitIntersitial, weak_from_this());
        return true;
    }
    engine::Log::Info("Interstitial is not loaded");
    // A request that comes too early starts a load, so a later one can succeed. The caller gets
    // false and neither callback is run, which lets LurvanAdsManager try again with the same
    // callbacks.
    Load(AdUnitIntersitial);
    return false;
}

bool AdsNetworkSdkAdapter::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFailed) {
    engine::Log::Info("AdsNetworkSdk: show rewarded video");
    if (Sdk().IsShowing()) {
        engine::Log::Info("Already showing ad, skipping");
        return false;
    }
    AdUnitContext* context = Context(AdUnitRewarded);
    // Same hand-over as for interstitials: the entry is complete before Show, and a false result
    // leaves both callbacks uncalled.
    if (context && context->Ready) {
        context->OnCompleted = std::move(onComplete);
        context->OnFailed = std::move(onFailed);
        context->Ready = false;
        Sdk().Show(AdUnitRewarded, weak_from_this());
        OnAdAnalyticsEvent.Invoke({"show", "rewarded_video", LurvanSettings::AdNetworkAnalyticsName(), AdUnitRewarded});
        return true;
    }
    engine::Log::Info("Rewarded is not loaded");
    Load(AdUnitRewarded);
    return false;
}

void AdsNetworkSdkAdapter::PreloadInterstitial() { Load(AdUnitIntersitial); }
void AdsNetworkSdkAdapter::PreloadRewardedVideos() { Load(AdUnitRewarded); }
bool AdsNetworkSdkAdapter::HasInterstitial() { return IsAdUnitReady(AdUnitIntersitial); }
bool AdsNetworkSdkAdapter::HasRewardedVideo() { return IsAdUnitReady(AdUnitRewarded); }

bool AdsNetworkSdkAdapter::IsAdUnitReady(const std::string& placementId) const {
    auto it = contexts_.find(placementId);
    return it != contexts_.end() && it->second.Ready;
}

void AdsNetworkSdkAdapter::SetAdUnitReady(const std::string& placementId) {
    // Reports for placements outside the map are dropped, so a load finished for a foreign id
    // creates no entry.
    if (AdUnitContext* context = Context(placementId)) context->Ready = true;
}

void AdsNetworkSdkAdapter::OnInitializationComplete() {
    engine::Log::Info("AdsNetworkSdk: initialisation complete");
    // Loading starts here and not in Initialize, since the service must be up first. From now on
    // each finished or failed show requests the next load.
    Load(AdUnitIntersitial);
    Load(AdUnitRewarded);
}

void AdsNetworkSdkAdapter::OnInitializationFailed(engine::AdInitError error, const std::string& message) {
    engine::Log::Info("AdsNetworkSdk: initialisation failed: " + std::string(engine::ToString(error)) + " - " + message);
}

void AdsNetworkSdkAdapter::OnAdLoaded(const std::string& placementId) {
    engine::Log::Info("AdsNetworkSdk: ad loaded: " + placementId);
    SetAdUnitReady(placementId);
}

void AdsNetworkSdkAdapter::OnAdFailedToLoad(const std::string& placementId, engine::AdLoadError error,
                                            const std::string& message) {
    // Only logged, with no retry from here. The placement stays unready until a later show or
    // preload request loads it successfully.
    engine::Log::Info("AdsNetworkSdk: failed to load " + placementId + ": " + std::string(engine::ToString(error)) + " - " +
                      message);
}

void AdsNetworkSdkAdapter::OnShowFailure(const std::string& placementId, engine::AdShowError error,
                                         const std::string& message) {
    engine::Log::Info("AdsNetworkSdk: show failure " + placementId + ": " + std::string(engine::ToString(error)) + " - " +
                      message);
    AdUnitContext* context = Context(placementId);
    if (!context) return;
    // The callback is moved out and the entry cleared before it runs, because it may start a new
    // show that stores fresh callbacks in the same entry; clearing afterwards would wipe those.
    auto onFailed = std::move(context->OnFailed);
    context->OnCompleted = nullptr;
    context->OnFailed = nullptr;
    CallOnce(onFailed);
    // The show used up the loaded advert, so the placement is filled again even after a failure.
    Load(placementId);
}

void AdsNetworkSdkAdapter::OnShowStart(const std::string&) {}
void AdsNetworkSdkAdapter::OnShowClick(const std::string&) {}

void AdsNetworkSdkAdapter::OnShowComplete(const std::string& placementId, engine::AdShowCompletion state) {
    engine::Log::Info("AdsNetworkSdk: show complete " + placementId + ": " + std::string(engine::ToString(state)));
    AdUnitContext* context = Context(placementId);
    if (!context) return;
    // Every ending counts as watched, skipped ones too.
    auto onCompleted = std::move(context->OnCompleted);
    // As in OnShowFailure, the entry is emptied before the caller's code runs. Dropping OnFailed
    // too means one show ends in at most one of the two callbacks.
    context->OnCompleted = nullptr;
    context->OnFailed = nullptr;
    CallOnce(onCompleted);
    Load(placementId);
}

}  // namespace lurvan
