/*
 * Tests three small helpers: the logger with its switches, the conversion to Unix seconds and the
 * random list pick. The logger switches and the injected random numbers are shared static state,
 * so the tests put them back before they end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/TimeUtils.h"

namespace {

using namespace lurvan;

TEST(LurvanUtilities, LoggerPrefixesLinesAndObeysItsSwitches) {
    engine::LogCapture cap;
    Lurvan::SetEnableInfoLogs(true);
    Lurvan::SetEnableErrorLogs(true);
    Logger::Info("hello");
    Logger::Error("bad");
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(cap.Lines()[0].text, "<color=white>lurvan</color>: hello");
    EXPECT_EQ(cap.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(cap.Lines()[1].text, "<color=white>lurvan</color>: bad");
    EXPECT_EQ(cap.Lines()[1].level, engine::LogLevel::Error);

    Lurvan::SetEnableInfoLogs(false);
    Logger::Info("muted");
    Logger::Error("still shown");
    Lurvan::SetEnableErrorLogs(false);
    Logger::Error("muted too");
    // Both switches are static; left off, they would silence the SDK's messages in later tests of
    // the same process.
    Lurvan::SetEnableInfoLogs(true);
    Lurvan::SetEnableErrorLogs(true);
    // A substring search, so this one check covers "muted" and "muted too".
    EXPECT_FALSE(cap.Contains("muted"));
    EXPECT_TRUE(cap.Contains("still shown"));
}

TEST(LurvanUtilities, NowSecondsCountsWholeSecondsSinceTheUnixEpoch) {
    using namespace std::chrono;
    EXPECT_EQ(TimeUtils::ToUnixSeconds(system_clock::time_point{} + seconds(30)), 30);
    // The fraction is cut off, not rounded: 30.999 seconds give 30.
    EXPECT_EQ(TimeUtils::ToUnixSeconds(system_clock::time_point{} + milliseconds(30999)), 30);
    auto now = TimeUtils::NowSeconds();
    EXPECT_GT(now, 1700000000);
}

TEST(LurvanUtilities, RandomItemDrawsThroughTheSharedGenerator) {
    std::vector<int*> none;
    EXPECT_EQ(ListExtensions::RandomItem(none), nullptr);
    // The element type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(ListExtensions::RandomItem<int*>(nullptr), nullptr);
    int a = 1, b = 2, c = 3;
    std::vector<int*> one{&a};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ListExtensions::RandomItem(one), &a);
    std::vector<int*> three{&a, &b, &c};
    // The injected numbers serve as indexes in order: 2 picks c, then 0 picks a.
    engine::Random::InjectInts({2, 0});
    EXPECT_EQ(ListExtensions::RandomItem(three), &c);
    EXPECT_EQ(ListExtensions::RandomItem(three), &a);
    engine::Random::ClearInjected();
}

}  // namespace
