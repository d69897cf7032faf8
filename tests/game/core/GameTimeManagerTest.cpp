/*
 * Steps the managers scene frame by frame and checks when the game clock runs, freezes and saves.
 * The first step loads the save, so a slot file must be written before it, and a listener that
 * should hear the load must subscribe before it. The tests compare the live clock, its copy in the
 * saver's model and the save index, which moves when a file is written.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/ManagersScene.h"

namespace {

// The authored clock: 08:00 to 20:00, one game minute per second.
constexpr float kDayStart = 28800.f;
constexpr float kDayEnd = 72000.f;

// Reads the saver's model in memory, so the result says nothing about whether a file was written.
float SavedDayTime(DataSaver& s) {
    float t = -1;
    s.data.TryGet("PlayerData", "Player", "DayTime", t);
    return t;
}

TEST(GameTimeManager, IsFrozenUntilTheSaveIsLoadedThenRunsByDay) {
    ManagersScene scene;
    EXPECT_EQ(scene.clock().CurrentTime, 18015.f);
    scene.Step();  // the load and the first running frame: one game second
    EXPECT_FLOAT_EQ(scene.clock().CurrentTime, kDayStart + 1.f);  // the initial save starts at the day start
    EXPECT_EQ(scene.clock().CurrentDayState, DayStateType::Day);

    std::vector<float> progress;
    scene.clock().OnDayTimeChanged.Subscribe([&](float f) { progress.push_back(f); });
    scene.StepSeconds(1.f);
    // One real second is 60 frames of one game second each, added to the one from the first step:
    // 28800 + 61. Progress is the share of the 43200-second day, 61 / 43200, about 0.0014.
    EXPECT_NEAR(scene.clock().CurrentTime, kDayStart + 61.f, 0.01f);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 61.f / (kDayEnd - kDayStart), 1e-5f);
}

TEST(GameTimeManager, CopiesItselfIntoTheModelEvery1200GameSecondsWithoutWriting) {
    ManagersScene scene;
    scene.Step();
    engine::LogCapture log;
    // 1194 game seconds here plus the first frame's one make 1195, short of 1200. The 0.2 s below
    // add 12 and cross it.
    scene.StepSeconds(19.9f);
    EXPECT_EQ(SavedDayTime(scene.saver()), kDayStart);
    scene.StepSeconds(0.2f);
    EXPECT_NEAR(SavedDayTime(scene.saver()), kDayStart + 1200.f, 1.f);
    EXPECT_FALSE(log.Contains("Saving data :"));
}

TEST(GameTimeManager, ClosingTimePinsTheClockSwitchesToNightAndWrites) {
    ManagersScene scene;
    scene.Step();
    scene.clock().CurrentTime = 71990.f;
    scene.clock()._timeMultiplier = 1200.f;  // 20 game seconds in this frame
    std::vector<float> progress;
    std::vector<DayStateType> states;
    int writtenWhenTold = -1;
    scene.clock().OnDayTimeChanged.Subscribe([&](float f) { progress.push_back(f); });
    GameTimeManager::e_OnDayStateChanged.Subscribe(&scene.clock(), [&](DayStateType s) {
        states.push_back(s);
        writtenWhenTold = DataSaver::GetLastSaveIndex();
    });
    const int before = DataSaver::GetLastSaveIndex();
    scene.Step();

    ASSERT_FALSE(progress.empty());
    // The frame takes the clock to 72010 and listeners get that value before it is pinned: 43210 /
    // 43200, just above 1.
    EXPECT_GT(progress.back(), 1.f);
    EXPECT_EQ(scene.clock().CurrentTime, kDayEnd);
    EXPECT_EQ(scene.clock().CurrentDayState, DayStateType::Night);
    EXPECT_EQ(states, std::vector<DayStateType>{DayStateType::Night});
    EXPECT_EQ(writtenWhenTold, before);  // listeners hear it before the file is written
    EXPECT_EQ(DataSaver::GetLastSaveIndex(), before + 1);
    EXPECT_EQ(SavedDayTime(scene.saver()), kDayEnd);

    scene.StepSeconds(2.f);  // frozen at night
    EXPECT_EQ(scene.clock().CurrentTime, kDayEnd);
}

TEST(GameTimeManager, ASaveTakenAtClosingTimeRestoresIntoNight) {
    ManagersScene scene;
    scene.WriteSlot(0, SaveText(R"("Dollars": 1.0, "DayTime": 72000.0, "DayNumber": 6)"));
    std::vector<DayStateType> states;
    GameTimeManager::e_OnDayStateChanged.Subscribe(&scene.clock(), [&](DayStateType s) { states.push_back(s); });
    scene.Step();
    EXPECT_EQ(states, std::vector<DayStateType>{DayStateType::Night});
    EXPECT_EQ(scene.clock().CurrentDayType, DayType::Sunday);
    scene.StepSeconds(1.f);
    EXPECT_EQ(scene.clock().CurrentTime, kDayEnd);
}

TEST(GameTimeManager, TheNextDayStartsAtTheDayStartAndIsWritten) {
    ManagersScene scene;
    scene.WriteSlot(0, SaveText(R"("Dollars": 1.0, "DayTime": 72000.0, "DayNumber": 6)"));
    scene.Step();
    const int before = DataSaver::GetLastSaveIndex();
    scene.clock().HandleNextDay();
    // Day numbers keep counting past a week: 6 is a Sunday, 7 the Monday after it.
    EXPECT_EQ(scene.clock().CurrentDayNumber, 7u);
    EXPECT_EQ(scene.clock().CurrentDayType, DayType::Monday);
    EXPECT_EQ(scene.clock().CurrentTime, kDayStart);
    EXPECT_EQ(scene.clock().CurrentDayState, DayStateType::Day);
    EXPECT_EQ(DataSaver::GetLastSaveIndex(), before + 1);
    EXPECT_EQ(scene.saver().GetDayNumber(), 7);

    // The clock is far from its last copy, so its first running frame copies it again.
    scene.saver().SetDayTime(0.f);
    scene.Step();
    EXPECT_EQ(SavedDayTime(scene.saver()), scene.clock().CurrentTime);
}

}  // namespace
