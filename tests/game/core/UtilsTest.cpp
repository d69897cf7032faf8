/*
 * Checks the shared helpers for time texts, angles, shuffling, child removal and chance draws
 * against fixed inputs. Where a helper draws random numbers, the test injects them first and
 * clears them afterwards, so that later tests draw normally again.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Utils.h"

namespace {

// Fractions are cut, not rounded: 125.7 gives 2:05 and 599.99 stays at 9:59. Minutes run past 59
// because there is no hour part.
TEST(Utils, FormatTimeIsMinutesAndTwoDigitSeconds) {
    const std::pair<float, const char*> cases[] = {{125.7f, "2:05"}, {3600.f, "60:00"}, {9.9f, "0:09"}, {60.f, "1:00"},
                                                   {0.f, "0:00"},    {10.f, "0:10"},    {599.99f, "9:59"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Utils::FormatTime(seconds), text) << seconds;
}

// Midnight shows as 00 and noon as 12: 45000 s is 12.5 hours, so 12:30 PM, and the hour falls back
// to 01 at 46800.
TEST(Utils, GetHourTimeIsATwelveHourClock) {
    const std::pair<float, const char*> cases[] = {{45000.f, "12:30 PM"}, {1800.f, "00:30 AM"}, {50400.f, "02:00 PM"},
                                                   {46799.f, "12:59 PM"}, {46800.f, "01:00 PM"}, {43199.f, "11:59 AM"},
                                                   {0.f, "00:00 AM"},     {72000.f, "08:00 PM"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Utils::GetHourTime(seconds), text) << seconds;
}

TEST(Utils, TheHourTimeMinuteTurnsExactlyWhenTheClockTextDoes) {
    float previous = -1.f;
    // Steps of 7.37 s put several samples into each minute and run past 24 hours, so every minute
    // change of the day, noon and midnight included, falls between two neighbours.
    for (float seconds = 0.f; seconds < 90000.f; seconds += 7.37f) {
        if (previous >= 0.f) {
            const bool sameText = Utils::GetHourTime(seconds) == Utils::GetHourTime(previous);
            ASSERT_EQ(Utils::GetHourTimeMinute(seconds) == Utils::GetHourTimeMinute(previous), sameText) << seconds;
        }
        previous = seconds;
    }
    EXPECT_NE(Utils::GetHourTimeMinute(1800.f), Utils::GetHourTimeMinute(1800.f + 43200.f));  // AM and PM
}

TEST(Utils, TimeSpanFormats) {
    // A backslash or quotes mark literal text, and a doubled letter pads to two digits. 3725 s is
    // 1 h, 2 min and 5 s; 90061 s is one day and just over an hour.
    EXPECT_EQ(Utils::GetTimeStringFromSeconds(3725, "hh\\:mm\\:ss"), "01:02:05");
    EXPECT_EQ(Utils::GetTimeStringFromSeconds(125, "m\\:ss"), "2:05");
    EXPECT_EQ(Utils::GetTimeStringFromSeconds(90061, "d' days 'hh"), "1 days 01");
}

TEST(Utils, EulerAnglesWrapIntoPlusMinus180) {
    // The range includes -180 but not 180. Full turns drop out: 765 becomes 45.
    const std::pair<float, float> cases[] = {{190.f, -170.f}, {-190.f, 170.f}, {180.f, -180.f}, {0.f, 0.f}, {720.f + 45.f, 45.f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(Utils::GetEuler360Rotation(in), out) << in;
}

TEST(Utils, ShuffleSwapsFromTheBackAndLeavesShortListsAlone) {
    engine::Random::InitState(1);
    std::vector<int> one{7};
    Utils::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{7});
    // A list of one element must not use up a draw, or later random results would shift.
    EXPECT_EQ(engine::Random::DrawCount(), 0);

    // n = 3: swap r=0 with index 2; n = 2: swap r=0 with index 1.
    engine::Random::InjectInts({0, 0});
    std::vector<int> list{1, 2, 3};
    // The first swap turns 1, 2, 3 into 3, 2, 1 and the second into 2, 3, 1.
    Utils::ShuffleList(list);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 1}));
    engine::Random::ClearInjected();
}

TEST(Utils, CleanChildrensDestroysEveryChildAtTheEndOfTheFrame) {
    engine::World world;
    auto* parent = engine::GameObject::Create("List");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Row", parent->transform());
    Utils::CleanChildrens(parent->transform());
    // Destruction is deferred, so the rows still count as children until the frame has run.
    EXPECT_EQ(parent->transform()->childCount(), 3);
    world.Step(1.f / 60.f);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST(Utils, RngDrawComparesRarityWithARollAndTheLuck) {
    engine::Random::InjectFloats({50.f, 50.f, 50.f});
    // The draw succeeds when the rarity is at least the roll, equality included. Each call takes
    // one of the three injected rolls.
    EXPECT_TRUE(Utils::HandleRngDraw(50.f, 0));
    EXPECT_FALSE(Utils::HandleRngDraw(49.f, 0));
    EXPECT_TRUE(Utils::HandleRngDraw(49.f, 20));  // 50 - 20 x 0.05 = 49
    engine::Random::ClearInjected();
}

}  // namespace
