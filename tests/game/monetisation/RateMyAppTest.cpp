/*
 * Checks when the review request appears and what an answer to the desktop review dialog does. The
 * cases for ShowRateApp write a day number, and where needed a count of earlier asks, into the
 * save, load it and let time pass, because all of these bear on the decision. The dialog case
 * calls ShowRating instead and answers the dialog itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/sdk/DesktopReviewSdk.h"
#include "engine/sdk/ServicesSystem.h"
#include "game/core/ManagersScene.h"
#include "game/monetisation/RateMyApp.h"

namespace {

struct AskCase {
    int day;
    int asksBefore;
    // The expected outcome. Day 5 with 2 earlier asks gives the third and last request, while day
    // 9 with 3 is refused.
    bool asked;
};

class ReviewPrompt : public ::testing::TestWithParam<AskCase> {};

TEST_P(ReviewPrompt, AsksOnQualifyingDaysAtMostThreeTimes) {
    const AskCase c = GetParam();
    ManagersScene scene(false);
    scene.WriteSlot(0, SaveText(R"("Dollars": 0, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "GameRuns": 1, "DayNumber": )" +
                                std::to_string(c.day) + R"(, "ReviewAsks": )" + std::to_string(c.asksBefore)));
    scene.Load();
    // The request also depends on the time since the start; the timing case below stops at 5
    // seconds and gets none.
    scene.StepSeconds(11.f);
    engine::LogCapture cap;
    RateMyApp::Instance->ShowRateApp();
    EXPECT_EQ(scene.saver().GetReviewAsks(), c.asksBefore + (c.asked ? 1 : 0));
    // The text is logged once for the check and a second time when the request is really shown.
    EXPECT_EQ(cap.Count("Check Showing review request"), c.asked ? 2 : 1);
    auto* review = scene.world.GetSystem<engine::ServicesSystem>().DesktopReview();
    ASSERT_NE(review, nullptr);
    // The dialog is looked for only after two more frames, since the request need not show it at
    // once.
    scene.Step(2);
    EXPECT_EQ(review->DialogShowing(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(Days, ReviewPrompt,
                         ::testing::Values(AskCase{1, 0, true}, AskCase{2, 1, false}, AskCase{3, 1, true}, AskCase{5, 2, true},
                                           AskCase{9, 3, false}, AskCase{0, 0, false}));

TEST(ReviewPromptTiming, ANewDaySoonAfterTheStartNeitherAsksNorCounts) {
    ManagersScene scene(false);
    scene.WriteSlot(0, SaveText(R"("Dollars": 0, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "GameRuns": 1, "DayNumber": 4)"));
    scene.Load();
    scene.StepSeconds(5.f);
    RateMyApp::Instance->ShowRateApp();
    EXPECT_EQ(scene.saver().GetReviewAsks(), 0);
}

TEST(ReviewPromptDialog, RatingOpensTheStorePageAndNotNowOpensNothing) {
    std::vector<std::string> opened;
    engine::UrlOpener::SetHandlerForTests([&](const std::string& url) { opened.push_back(url); });
    ManagersScene scene;
    scene.Step(2);
    auto* review = scene.world.GetSystem<engine::ServicesSystem>().DesktopReview();
    ASSERT_NE(review, nullptr);
    // Keeps the dialog open until Answer is called.
    review->interactive = true;
    RateMyApp::Instance->ShowRating();
    scene.Step(3);
    ASSERT_TRUE(review->DialogShowing());
    review->Answer(false);
    EXPECT_TRUE(opened.empty());
    RateMyApp::Instance->ShowRating();
    scene.Step(3);
    review->Answer(true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], review->StorePageUrl());
    EXPECT_FALSE(opened[0].empty());
    // The handler refers to the local list above, so it must be removed before that list goes
    // away.
    engine::UrlOpener::SetHandlerForTests(nullptr);
}

}  // namespace
