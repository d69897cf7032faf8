/*
 * Checks when an interstitial is allowed and what a rewarded video pays or reports. The pace, set
 * by hand or taken from the remote document, gives the due checkout count, and TryShowInterstitial
 * refuses anything below that count. The pacing test loads a scene with a saved checkout count.
 * The fixture tests start the services library from a document, in most cases wait until adverts
 * are loaded, and step time forward so that a shown advert runs to its end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ManagersScene.h"
#include "game/monetisation/AdvertisingManager.h"
#include "game/services/lurvan/LurvanTestScope.h"

namespace {

using lurvan::LurvanAdsManager;

TEST(AdvertisingPacing, TheNextInterstitialIsDueAtTheNextMultipleOfThePace) {
    struct Case {
        int pace;
        int savedCheckouts;
        int next;
    };
    // The results fit (saved / pace + 1) * pace in whole numbers: 25 at pace 10 gives (2 + 1) * 10
    // = 30, and 30 gives 40, because a count already reached is not due again. Pace -1 with 7
    // saved gives (-7 + 1) * -1 = 6. Pace 0 cannot be divided by and gives 0.
    const Case cases[] = {{10, 25, 30}, {10, 30, 40}, {3, 0, 3}, {0, 7, 0}, {-1, 7, 6}, {10, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pace) + " " + std::to_string(c.savedCheckouts));
        ManagersScene scene(false);
        scene.WriteSlot(0, SaveText(R"("Dollars": 0, "Premium": 0, "StoreLevel": 0, "DayNumber": 0, "GameRuns": 1, "Checkouts": )" +
                                    std::to_string(c.savedCheckouts)));
        scene.Load();
        scene.Step(2);
        AdvertisingManager& ads = *AdvertisingManager::Instance;
        // The pace is replaced after the load, so SetNextChecks must be called again to work out
        // the due count from it.
        ads.interstitalEveryCheckouts = c.pace;
        ads.SetNextChecks();
        EXPECT_EQ(ads.nextChecks, c.next);
        // Below the due count nothing is even asked of the adverts.
        if (c.next > 0) {
            EXPECT_FALSE(ads.TryShowInterstitial(c.next - 1));
        }
    }
}

// The advertising manager over the services library started with a document, on the headless
// loop with the desktop advertising service.
class AdvertisingFixture : public ::testing::Test {
protected:
    // Both events are subscribed to before any advert can be shown, so paid and failures miss
    // nothing. The zero-length step runs the loop once without moving time on.
    AdvertisingFixture() {
        ads = engine::GameObject::Create("AdvertisingManager")->AddComponent<AdvertisingManager>();
        ads->OnRewardedShown.Subscribe([this](RewardedType t, int v) { paid.emplace_back(t, v); });
        ads->OnRewardedFailure.Subscribe([this](RewardedType t) { failures.push_back(t); });
        scope.World().Step(0.f);
    }
    // The network id is set before the library starts, and the manager is told of the start by
    // hand. Waiting for both adverts matters because a show request needs a loaded one. A failed
    // ASSERT in here ends only this helper, and the calling test goes on.
    void Start(const std::string& meta) {
        LurvanAdsManager::SetIdForAd<lurvan::AdsNetworkSdkAdapter>("AdsNetworkSdk");
        ASSERT_TRUE(lurvantest::StartWithDocument(lurvantest::ConfigWithMeta(meta)));
        ads->LurvanInited(true);
        ASSERT_TRUE(scope.StepUntil([&] {
            return scope.Ads().IsLoaded("Interstitial_Android") && scope.Ads().IsLoaded("Rewarded_Android");
        }));
    }

    // Declared first, so the world exists before the constructor body creates an object in it, and
    // it is destroyed after the other members.
    lurvantest::SdkScope scope;
    engine::LogCapture cap;
    AdvertisingManager* ads = nullptr;
    std::vector<std::pair<RewardedType, int>> paid;
    std::vector<RewardedType> failures;
};

TEST_F(AdvertisingFixture, TheRemotePaceDecidesWhenTheInterstitialShows) {
    Start(R"({"key": "checkouts_for_interstitial", "value": "3"}, {"key": "interstitial_first_boot", "value": "0"})");
    EXPECT_EQ(ads->interstitalEveryCheckouts, 3);
    EXPECT_EQ(ads->nextChecks, 3);
    EXPECT_FALSE(ads->TryShowInterstitial(1));
    EXPECT_FALSE(ads->TryShowInterstitial(2));
    // The two refusals came from the manager's own count, since no show request reached the
    // advertising service.
    EXPECT_EQ(scope.Ads().ShowRequests(), 0);
    EXPECT_TRUE(ads->TryShowInterstitial(3));
    EXPECT_TRUE(scope.Ads().IsShowing());
    // The advert's own 60 s pacing refuses the next one: the due count stays, the next checkout asks again.
    scope.StepSeconds(4.f);
    EXPECT_FALSE(ads->TryShowInterstitial(4));
    EXPECT_EQ(ads->nextChecks, 3);
}

TEST_F(AdvertisingFixture, AnUnreadableRemotePaceKeepsTheCurrentOne) {
    Start(R"({"key": "checkouts_for_interstitial", "value": "every"})");
    EXPECT_EQ(ads->interstitalEveryCheckouts, 10) << "reading it as 0 would show an advert after every checkout";
    // With no checkouts saved, the kept pace of 10 makes the tenth checkout the first one due.
    EXPECT_EQ(ads->nextChecks, 10);
}

TEST_F(AdvertisingFixture, ARewardedVideoPaysTheTypeItWasAskedFor) {
    Start("");
    ads->ShowReawardedVideo(RewardedType::ADDITIONAL_DOLLARS_10, 50);
    ASSERT_TRUE(scope.Ads().IsShowing());
    EXPECT_TRUE(cap.Contains("Showing rewarded video ADDITIONAL_DOLLARS_10 50"));
    EXPECT_TRUE(cap.Contains("Showing ad, mute audio here, etc."));
    // A second request while the first plays is refused and must not change what the first pays.
    ads->ShowReawardedVideo(RewardedType::ADDITIONAL_PREMIUM_10, 7);
    EXPECT_TRUE(cap.Contains("Ad wont show"));
    // Its failure names its own type.
    EXPECT_EQ(failures, std::vector<RewardedType>{RewardedType::ADDITIONAL_PREMIUM_10});
    // Cleared so that the comparison after the failing video sees only that video's report.
    failures.clear();
    scope.StepSeconds(4.f);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_pair(RewardedType::ADDITIONAL_DOLLARS_10, 50));

    scope.Ads().GetSettings().outcome = engine::DesktopAdsSdk::ShowOutcome::Fail;
    // The first video was used up by showing it, so another one has to load before the failing
    // case can be tried.
    ASSERT_TRUE(scope.StepUntil([] { return LurvanAdsManager::HasRewardedVideo(); }));
    ads->ShowReawardedVideo(RewardedType::SPEED_UP_DEILIVERY, 0);
    scope.StepSeconds(4.f);
    // Still the one payment from the first video: a failed video reports its type but pays
    // nothing.
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(failures, std::vector<RewardedType>{RewardedType::SPEED_UP_DEILIVERY});
    EXPECT_TRUE(cap.Contains("Rewarded video failed"));
}

TEST_F(AdvertisingFixture, StartingTwiceStartsTheLibraryOnceAndPassesTheConsent) {
    ads->InitAds(false);
    EXPECT_EQ(scope.Ads().GetMetaData("gdpr", "consent"), "false");
    ads->InitAds(true);
    EXPECT_EQ(scope.Ads().GetMetaData("gdpr", "consent"), "true");
    // Each InitAds call passes on its consent, but only the first one starts the library.
    EXPECT_EQ(cap.Count("Initiating Lurvan"), 1);
}

}  // namespace
