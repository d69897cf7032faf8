/*
 * Tests when adverts may be shown and what happens when they cannot, using the static ads managers
 * on a fake clock with a desktop advertising service. Start loads a configuration and waits until
 * both placements are loaded; a test then moves the clock, asks for an advert and lets it play
 * out. Two counters record which callback ran, and captured log lines show which path was taken.
 * The service's settings decide whether loads fail, how a show ends and whether it waits for the
 * player. The last two tests use the lower-level manager without a configuration.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/ads/AdsManager.h"
#include "game/services/lurvan/ads/AdsNetworkSdkAdapter.h"
#include "game/services/lurvan/ads/LurvanAdsManager.h"
#include "LurvanTestScope.h"

namespace {

using namespace lurvan;

// The SDK started with a configuration whose networks are served by the game's adapter, on the
// headless loop with the desktop advertising service.
class LurvanAdsTest : public ::testing::Test {
protected:
    // The meta text holds extra key and value entries for the configuration, and an empty networks
    // text keeps the helper's default list. A failed ASSERT in here ends this helper, not the test
    // that called it.
    void Start(const std::string& meta, bool registerAdapter = true, const std::string& networks = "") {
        if (registerAdapter) LurvanAdsManager::SetIdForAd<AdsNetworkSdkAdapter>("AdsNetworkSdk");
        std::string doc = networks.empty() ? lurvantest::ConfigWithMeta(meta) : lurvantest::ConfigWithMeta(meta, networks);
        ASSERT_TRUE(lurvantest::StartWithDocument(doc));
        ASSERT_TRUE(LurvanAdsManager::Initialized());
        // The service initialises, then both placements load.
        ASSERT_TRUE(scope.StepUntil([&] {
            return scope.Ads().IsLoaded("Interstitial_Android") && scope.Ads().IsLoaded("Rewarded_Android");
        }));
        scope.World().Step(0.02f);
    }
    // Steps the fake clock to `seconds` of game time since start.
    void StepTo(float seconds) {
        while (engine::Time::time + 1e-4f < seconds) scope.World().Step(std::min(0.1f, seconds - engine::Time::time));
    }
    // Lets a shown headless advert run to its end.
    void FinishAdvert() {
        // Waits for the service to stop showing and then runs one more frame before the tests read
        // their counters.
        ASSERT_TRUE(scope.StepUntil([&] { return !scope.Ads().IsShowing(); }, 0.1f));
        scope.World().Step(0.02f);
    }

    lurvantest::SdkScope scope;
    engine::LogCapture cap;
    int completed = 0, failed = 0;
    // Both callbacks count into the fixture, so one pair can be passed to many shows and the
    // totals add up over a test.
    std::function<void()> onCompleted = [this] { ++completed; };
    std::function<void()> onFailed = [this] { ++failed; };
};

TEST_F(LurvanAdsTest, DefaultPacingWaitsSixtyGameSecondsAndThenOnePerMinute) {
    Start("");
    // No time is known for this location yet, hence -1. After the refused request at 30 s the same
    // call gives the 30 s that are left until 60.
    EXPECT_EQ(LurvanAdsManager::GetInterstitialTimeLeftToShow("gameover"), -1.f);
    StepTo(30.f);
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
    EXPECT_TRUE(cap.Contains("Interstitial gameover is not ready! "));
    // onFailed runs inside the refused call; no frame has passed since.
    EXPECT_EQ(failed, 1);
    EXPECT_NEAR(LurvanAdsManager::GetInterstitialTimeLeftToShow("gameover"), 30.f, 0.05f);

    StepTo(61.f);
    EXPECT_TRUE(LurvanAdsManager::HasInterstitial("gameover"));
    EXPECT_TRUE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
    EXPECT_TRUE(scope.Ads().IsShowing());
    FinishAdvert();
    EXPECT_EQ(completed, 1);
    // Still the one failure from the early request: a show that succeeds calls only onCompleted.
    EXPECT_EQ(failed, 1);

    const float shownAt = 61.f;
    // StepTo takes a point on the clock, so the seconds the advert played are already part of
    // these ten. At 71 s only 10 of the 60 have passed; at 121.5 s all of them have.
    StepTo(shownAt + 10.f);
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
    EXPECT_EQ(failed, 2);
    StepTo(shownAt + 60.5f);
    EXPECT_TRUE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
}

TEST_F(LurvanAdsTest, LocationDelaysFirstBootAndSwitchingALocationOff) {
    // A location's own delay key wins over the general one: shop gets 20 and gameover -1, while
    // menu has no key and falls back to 5.
    Start(R"({"key": "interstitial_gameover_delay", "value": "-1"}, {"key": "interstitial_delay", "value": "5"},
             {"key": "interstitial_first_boot", "value": "10"}, {"key": "interstitial_shop_delay", "value": "20"})");
    // First boot is a point on the game clock, not a delay from the first question.
    StepTo(9.5f);
    EXPECT_FALSE(LurvanAdsManager::CanShowInterstitial("menu"));
    StepTo(10.f);
    EXPECT_TRUE(LurvanAdsManager::CanShowInterstitial("menu"));
    EXPECT_TRUE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "menu"));
    FinishAdvert();
    EXPECT_FLOAT_EQ(LurvanAdsManager::GetInterstitialDelay("menu"), 5.f);
    EXPECT_FLOAT_EQ(LurvanAdsManager::GetInterstitialDelay("shop"), 20.f);
    EXPECT_FLOAT_EQ(LurvanAdsManager::GetInterstitialDelay("gameover"), -1.f);
    // A switched-off location gives -1 as its next time too, not a moment in the past that would
    // count as reached.
    EXPECT_FLOAT_EQ(LurvanAdsManager::CalculateNextInterstitialTimeForLocation("gameover"), -1.f);

    // Far beyond every delay in this configuration, so the refusal for gameover can only come from
    // its negative value.
    StepTo(200.f);
    EXPECT_FALSE(LurvanAdsManager::CanShowInterstitial("gameover")) << "a negative delay switches the location off";
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
    EXPECT_TRUE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "shop"));
    FinishAdvert();
    float now = engine::Time::time;
    // The delay counts from the start of the show at 200 s, not from its end. An advert that took
    // 3 s would leave 17 of the 20 seconds.
    EXPECT_NEAR(LurvanAdsManager::GetInterstitialTimeLeftToShow("shop"), 20.f - (now - 200.f), 0.05f);
}

TEST_F(LurvanAdsTest, AdapterThatIsNotReadyCostsTenAttemptsThenFails) {
    Start(R"({"key": "interstitial_first_boot", "value": "0"})");
    // Set after Start, which needs both placements to load. From here on each new load fails, so a
    // used advert is not replaced.
    scope.Ads().GetSettings().failLoad = true;
    // Use up the loaded advert so the placement is not ready any more.
    ASSERT_TRUE(LurvanAdsManager::ShowInterstitial(nullptr, nullptr, "a"));
    FinishAdvert();
    scope.StepSeconds(1.f);
    ASSERT_FALSE(LurvanAdsManager::HasInterstitial("b"));
    // Loads were already requested during the start and after the first show, so only the increase
    // is compared.
    int loadsBefore = scope.Ads().LoadRequests("Interstitial_Android");
    cap.Clear();
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "b"));
    // Each of the ten attempts logs both lines and asks for one more load. All ten happen within
    // the single call, with onFailed called once at the end.
    EXPECT_EQ(cap.Count("Cant show AdsNetworkSdk"), 10);
    EXPECT_EQ(cap.Count("Interstitial is not loaded"), 10);
    EXPECT_EQ(scope.Ads().LoadRequests("Interstitial_Android") - loadsBefore, 10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    // Had the failure counted as a show, the default delay would now be running for this location.
    EXPECT_NEAR(LurvanAdsManager::GetInterstitialTimeLeftToShow("b"), 0.f, 0.01f) << "a failed show keeps the timer";
}

TEST_F(LurvanAdsTest, RewardedVideoCountsEveryEndingAsWatched) {
    struct Case {
        const char* name;
        engine::DesktopAdsSdk::ShowOutcome outcome;
        int completed;
        int failed;
    };
    const Case cases[] = {
        {"completed", engine::DesktopAdsSdk::ShowOutcome::Complete, 1, 0},
        {"skipped by the player", engine::DesktopAdsSdk::ShowOutcome::Skip, 1, 0},
        {"failed to play", engine::DesktopAdsSdk::ShowOutcome::Fail, 0, 1},
    };
    Start("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completed = failed = 0;
        scope.Ads().GetSettings().outcome = c.outcome;
        // The previous case used up the loaded advert, so each round waits until a new one is
        // ready.
        ASSERT_TRUE(scope.StepUntil([&] { return LurvanAdsManager::HasRewardedVideo(); }));
        int loads = scope.Ads().LoadRequests("Rewarded_Android");
        EXPECT_TRUE(LurvanAdsManager::ShowRewardedVideo(onCompleted, onFailed));
        EXPECT_FALSE(LurvanAdsManager::HasRewardedVideo()) << "not ready from the moment a show starts";
        // Long enough for the show to end in each of the three cases. A skip counts as completed;
        // only a show that fails to play calls onFailed.
        scope.StepSeconds(4.f);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(scope.Ads().LoadRequests("Rewarded_Android"), loads + 1) << "the placement is loaded again";
    }
}

TEST_F(LurvanAdsTest, PlayerClosesTheOverlayInTheWindowProgram) {
    Start("");
    // In this mode an advert does not end by itself but stays until its overlay is closed.
    scope.Ads().GetSettings().interactive = true;
    ASSERT_TRUE(LurvanAdsManager::ShowRewardedVideo(onCompleted, onFailed));
    // Well past the 4 s within which a rewarded advert ends by itself in the test above.
    scope.StepSeconds(10.f);
    ASSERT_TRUE(scope.Ads().IsShowing()) << "the advert waits for the player";
    ASSERT_NE(scope.Ads().Overlay(), nullptr);
    EXPECT_EQ(scope.Ads().Overlay()->placementId, "Rewarded_Android");
    cap.Clear();
    EXPECT_FALSE(LurvanAdsManager::ShowRewardedVideo(onCompleted, onFailed)) << "one advert at a time";
    EXPECT_TRUE(cap.Contains("Already showing ad, skipping"));
    scope.Ads().CloseOverlay();
    scope.World().Step(0.02f);
    EXPECT_FALSE(scope.Ads().IsShowing());
    // Closing the overlay counts as watched, and the refused second request has added nothing to
    // the count.
    EXPECT_EQ(completed, 1);
}

TEST_F(LurvanAdsTest, NetworksAreFoundByRegisteredNameOrFullClassName) {
    // The configuration names a network that no class is registered for, so each of the ten
    // attempts fails to find an implementation.
    Start("", /*registerAdapter=*/false);
    cap.Clear();
    EXPECT_FALSE(LurvanAdsManager::ShowRewardedVideo(onCompleted, onFailed));
    EXPECT_EQ(cap.Count("Cant show AdsNetworkSdk, implementation found: False"), 10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(LurvanAdsManager::GetRewardedNetworkByName("AdsNetworkSdk"), nullptr);
    // The full class name works without any registration, while the short name has to be
    // registered first.
    EXPECT_NE(LurvanAdsManager::GetRewardedNetworkByName("lurvan::AdsNetworkSdkAdapter"), nullptr);

    // Registering after the start still takes effect: the next lookup by the short name succeeds.
    LurvanAdsManager::SetIdForAd<AdsNetworkSdkAdapter>("AdsNetworkSdk");
    EXPECT_NE(LurvanAdsManager::GetInterstitialNetworkByName("AdsNetworkSdk"), nullptr);
    cap.Clear();
    struct Other {};
    // This overload takes the type at run time, so an unrelated class can be offered under a name
    // already in use. It is refused with a log line and the lookup goes on working.
    LurvanAdsManager::SetIdForAd("AdsNetworkSdk", std::type_index(typeid(Other)));
    EXPECT_TRUE(cap.Contains("AdsNetworkSdk is already set!"));
    EXPECT_NE(LurvanAdsManager::GetInterstitialNetworkByName("AdsNetworkSdk"), nullptr) << "the first class stays";
}

TEST_F(LurvanAdsTest, AdTypesMissingFromTheConfiguration) {
    // The one configured network serves banners only, which leaves neither a video nor an
    // interstitial entry.
    Start(R"({"key": "interstitial_first_boot", "value": "0"})", true,
          R"({"network_id": "1", "type_id": "5", "network_iid": "AdsNetworkSdk", "type_iid": "banner", "weight": "1"})");
    EXPECT_FALSE(LurvanAdsManager::ShowRewardedVideo(onCompleted, onFailed));
    EXPECT_TRUE(cap.Contains("video is not enabled for this application!"));
    EXPECT_EQ(failed, 0) << "this path does not call onFailed";
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(onCompleted, onFailed, "gameover"));
    EXPECT_TRUE(cap.Contains("interstitial is not enabled for this application!"));
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(LurvanAdsManager::ShowBanner());
}

TEST(LurvanAdsAdapter, EmptyGameIdStopsInitialisation) {
    lurvantest::SdkScope scope;
    engine::LogCapture cap;
    AdsNetworkSdkAdapter::SetGameId("");
    AdsManager::Initialize();
    EXPECT_TRUE(cap.Contains("game id is empty"));
    // The service is never called: initialisation ends at the check before it.
    EXPECT_EQ(scope.Ads().InitializeCalls(), 0);
    auto bundle = AdsManager::GetCachedComponentsBundle();
    // The single adapter is still found and listed under each of the three roles, even though the
    // service was not started.
    ASSERT_EQ(bundle.AdsNetworks.size(), 1u);
    ASSERT_EQ(bundle.InterstitialsNetworks.size(), 1u);
    ASSERT_EQ(bundle.RewardedVideos.size(), 1u);
    EXPECT_FALSE(AdsManager::HasInterstitial());
    bool failed = false;
    // A null completion callback is accepted here, and the failure is reported before the call
    // returns.
    EXPECT_FALSE(AdsManager::ShowInterstitial(nullptr, [&] { failed = true; }));
    EXPECT_TRUE(failed);
}

TEST(LurvanAdsAdapter, StartsTheServiceWithTheSettingsGameIdAndKeepsPlacementsLoaded) {
    lurvantest::SdkScope scope;
    AdsManager::Initialize();
    EXPECT_EQ(scope.Ads().GameId(), "1234567");
    EXPECT_FALSE(scope.Ads().TestMode());
    // Loading needs frames to run, so the placements are checked only after the clock has moved.
    scope.StepSeconds(2.f);
    EXPECT_TRUE(AdsManager::HasInterstitial());
    EXPECT_TRUE(AdsManager::HasRewardedVideo());
    EXPECT_EQ(scope.Ads().LoadRequests("Banner_Android"), 0) << "the adapter has no banner capability";
    // An index that matches no ad unit leaves the stored ids as they were.
    AdsNetworkSdkAdapter::SetAdUnitId(7, "ignored");
    EXPECT_EQ(AdsNetworkSdkAdapter::AdUnitIntersitial, "Interstitial_Android");
}

}  // namespace
