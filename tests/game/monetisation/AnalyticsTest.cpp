/*
 * Checks how the player's two consent answers control the analytics, attribution, social and
 * advertising services. Recording services stand behind the manager and keep what was sent, what
 * was held back and the order of calls. Initialize starts the services with an answer,
 * OnConsentsUpdate changes the answers later, and pausing and resuming the application drives the
 * reconnects. The social service ends its start only on FinishStart, so tests that look at
 * activations call that first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/AdsSystem.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/VqeSocialStarter.h"
#include "support/DataDirScope.h"
#include "support/RecordingServices.h"

namespace {

// The analytics manager and its social starter on their own, over recording services.
class AnalyticsFixture : public ::testing::Test {
protected:
    // The manager's statics and the application's pause flag outlive a single test, so both are
    // reset before any object is created. The manager gets its starter before the first step, so
    // the loop never runs it without one.
    AnalyticsFixture() {
        AnalyticsManager::ResetStatics();
        engine::Application::isPaused = false;
        auto* go = engine::GameObject::Create("AnalyticsManager");
        auto* starterObject = engine::GameObject::Create("SocialStarter", go->transform());
        starter = starterObject->AddComponent<VqeSocialStarter>();
        manager = go->AddComponent<AnalyticsManager>();
        manager->SocialStarter = starter;
        world.Step(0.f);
    }
    ~AnalyticsFixture() override {
        engine::Application::isPaused = false;
        AnalyticsManager::ResetStatics();
    }
    // The consent is kept as metadata text, so callers compare with "true" or "false", not with a
    // bool.
    std::string AdConsent() { return world.GetSystem<engine::AdsSystem>().Sdk().GetMetaData("gdpr", "consent"); }

    DataDirScope dir;
    engine::World world;
    // Built over the world, so it must stay declared after it. Members are destroyed in reverse
    // order, which ends the services before the world.
    testsupport::RecordingServices services{world};
    AnalyticsManager* manager = nullptr;
    VqeSocialStarter* starter = nullptr;
};

TEST_F(AnalyticsFixture, DayStartsAreNumberedUpToThirtyThenOnlyCounted) {
    manager->Initialize(true);
    struct Case {
        int day;
        std::vector<std::string> events;
    };
    // Up to day 30 a day sends its numbered event and the common DAY_ event; from 31 on only the
    // common one is sent. There is no lower limit, so day 0 still gives DAY_0.
    const Case cases[] = {{1, {"DAY_1", "DAY_"}}, {30, {"DAY_30", "DAY_"}}, {31, {"DAY_"}}, {0, {"DAY_0", "DAY_"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        services.analytics->sent.clear();
        AnalyticsManager::ReportDayStart(c.day);
        EXPECT_EQ(services.analytics->DesignEvents(), c.events);
    }
    services.analytics->sent.clear();
    AnalyticsManager::ReportTutorial(4);
    AnalyticsManager::ReportPurchase("com.Vqe.kelvarnworks.removeads");
    AnalyticsManager::ReportRewardedStarted(RewardedType::SPEED_UP_FUEL_DELIVERY);
    EXPECT_EQ(services.analytics->DesignEvents(),
              (std::vector<std::string>{"TUTORIAL_4", "PURCHASE_com.Vqe.kelvarnworks.removeads", "REWARDED_SPEED_UP_FUEL_DELIVERY"}));
}

TEST_F(AnalyticsFixture, WithoutConsentNothingLeavesAndNothingStartsThatCould) {
    AnalyticsManager::ReportDayStart(1);  // before the start: held back
    manager->Initialize(false);
    AnalyticsManager::ReportDayStart(2);
    AnalyticsManager::ReportTutorial(1);
    world.StepSeconds(1.f, 0.1f);  // the social service finishes starting
    services.social->FinishStart();
    EXPECT_TRUE(services.analytics->sent.empty());
    // Counting the held-back events shows that the reports did reach the service and were stopped
    // there. An empty sent list alone would also fit reports that were never made.
    EXPECT_EQ(services.analytics->heldBack, 5);  // DAY_1, DAY_, DAY_2, DAY_, TUTORIAL_1
    // The switch is set before the service starts, so its own start-up report cannot leave either.
    ASSERT_GE(services.analytics->calls.size(), 2u);
    EXPECT_EQ(services.analytics->calls[0], "Submission:false");
    EXPECT_EQ(services.analytics->calls[1], "Initialize");
    EXPECT_EQ(services.attribution->Count("OptIn"), 0);
    // Declining does not skip the attribution service: it connects once in its opted-out form,
    // with the parameter opt-out set.
    EXPECT_EQ(services.attribution->Count("Connect:out"), 1);
    EXPECT_EQ(services.attribution->Count("OptOutParameter:imei"), 1);
    EXPECT_TRUE(services.social->limited);
    // Finding the word at position 0 is a prefix test, so an entry with more text after "Activate"
    // would fail the check too.
    EXPECT_TRUE(std::none_of(services.social->log.begin(), services.social->log.end(),
                             [](const std::string& l) { return l.rfind("Activate", 0) == 0; }))
        << "no activation is reported without the analytics consent";
}

TEST_F(AnalyticsFixture, WithConsentEverythingStartsAndTheAppIsReportedOpened) {
    manager->Initialize(true);
    AnalyticsManager::ReportDayStart(3);
    // Ends the social service's start by hand, which must happen before the activation is looked
    // for.
    services.social->FinishStart();
    EXPECT_EQ(services.analytics->DesignEvents(), (std::vector<std::string>{"DAY_3", "DAY_"}));
    EXPECT_EQ(services.attribution->Count("Connect:in"), 1);
    EXPECT_FALSE(services.social->limited);
    EXPECT_TRUE(services.social->tracking);
    EXPECT_EQ(std::count(services.social->log.begin(), services.social->log.end(), "Activate"), 1);
}

TEST_F(AnalyticsFixture, AConsentChangeSwitchesOnlyWhatChanged) {
    manager->Initialize(true);
    // Initialize has already connected once, so later checks compare with this count to see
    // whether a change of answer connected again.
    const int connects = services.attribution->Count("Connect:in");

    // Only the advertising answer changed: tracking and the ad consent follow, attribution stays.
    manager->OnConsentsUpdate(true, false);
    EXPECT_FALSE(services.social->tracking);
    EXPECT_EQ(AdConsent(), "false");
    EXPECT_EQ(services.attribution->Count("Connect:in"), connects);
    EXPECT_TRUE(services.analytics->submission);

    // Both answers flip at once: advertising is allowed again while analytics, attribution and the
    // app events are closed off.
    manager->OnConsentsUpdate(false, true);
    EXPECT_EQ(AdConsent(), "true");
    EXPECT_FALSE(services.analytics->submission);
    EXPECT_EQ(services.attribution->Count("Connect:out"), 1);
    EXPECT_TRUE(services.social->limited);
    AnalyticsManager::ReportDayStart(1);
    EXPECT_TRUE(services.analytics->sent.empty());

    // Back to yes: the app-event limit is lifted again in the same run.
    manager->OnConsentsUpdate(true, true);
    EXPECT_TRUE(services.analytics->submission);
    EXPECT_FALSE(services.social->limited);
    // The repeated yes adds exactly one connection to the one made at the start.
    EXPECT_EQ(services.attribution->Count("Connect:in"), connects + 1);
}

TEST_F(AnalyticsFixture, ReturningToTheGameReconnectsOnlyAfterTheStart) {
    // A full pause and return before Initialize must leave the attribution log empty, so no
    // service is contacted before the consent is known.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_TRUE(services.attribution->log.empty()) << "before Initialize a return does nothing";

    manager->Initialize(true);
    services.social->FinishStart();
    // The start has already produced a connection and an activation, so the return is measured as
    // one more of each.
    const int connects = services.attribution->Count("Connect:in");
    const auto activations = std::count(services.social->log.begin(), services.social->log.end(), "Activate");
    engine::Application::SetPaused(true);
    EXPECT_EQ(services.attribution->Count("Connect:in"), connects) << "going away is not a return";
    engine::Application::SetPaused(false);
    EXPECT_EQ(services.attribution->Count("Connect:in"), connects + 1);
    EXPECT_EQ(std::count(services.social->log.begin(), services.social->log.end(), "Activate"), activations + 1);
}

}  // namespace
