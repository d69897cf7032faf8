/*
 * Drives coroutines through the world's frame steps and through a bare scheduler, and reads their
 * progress from a string log. In the first group a component's routines append to its log between
 * waits while the test steps the world by a chosen frame time, so the log shows which step resumed
 * what. The second group ticks a scheduler by hand to pin down what happens when a routine starts,
 * stops or clears others during a tick.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

struct Runner : engine::Behaviour {
    ENGINE_COMPONENT(Runner)
public:
    std::vector<std::string> log;
    bool flag = false;

    engine::Routine Timed() {
        log.push_back("begin");
        co_await engine::WaitForSeconds{0.5f};
        log.push_back("after 0.5");
        co_await engine::NextFrame{};
        log.push_back("next frame");
        co_await engine::WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }
    engine::Routine Inner() {
        log.push_back("inner begin");
        co_await engine::NextFrame{};
        log.push_back("inner end");
    }
    engine::Routine Outer() {
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }
    engine::Routine Forever() {
        co_await engine::WaitForSeconds{FLT_MAX};
        log.push_back("never");
    }
    engine::Routine Realtime() {
        co_await engine::WaitForSecondsRealtime{0.3f};
        log.push_back("real");
    }
};

struct RoutineTest : ::testing::Test {
    // The world must be declared before r, because members are initialized in order and r is
    // created from it.
    engine::World world;
    Runner* r = world.CreateGameObject("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsInOrder) {
    r->StartCoroutine(r->Timed());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "runs at once up to the first wait";
    // Four steps of 0.1 make 0.4 seconds, short of the 0.5 wait, so the log still holds one entry;
    // the fifth step reaches it.
    world.StepFrames(4, 0.1f);
    EXPECT_EQ(r->log.size(), 1u);
    world.Step(0.1f);
    EXPECT_EQ(r->log.back(), "after 0.5");
    world.Step(0.1f);
    EXPECT_EQ(r->log.back(), "next frame");
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(r->log.back(), "next frame");
    r->flag = true;
    world.Step(0.1f);
    EXPECT_EQ(r->log.back(), "flag");
}

TEST_F(RoutineTest, NestedRoutineRunsInline) {
    // Inner runs up to its own wait inside the start call, and the handle stays running until
    // Outer ends. One step finishes both, because Outer goes on in the same frame in which Inner
    // ends.
    auto h = r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_TRUE(h.IsRunning());
    world.Step(0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopsWithOwnerDisableDestroyOrHandle) {
    auto h1 = r->StartCoroutine(r->Timed());
    r->SetEnabled(false);
    EXPECT_FALSE(h1.IsRunning());
    r->SetEnabled(true);
    auto h2 = r->StartCoroutine(r->Timed());
    r->StopCoroutine(h2);
    EXPECT_FALSE(h2.IsRunning());
    auto h3 = r->StartCoroutine(r->Timed());
    engine::Destroy(r->gameObject());
    world.StepFrames(10, 0.1f);
    EXPECT_FALSE(h3.IsRunning());
}

TEST_F(RoutineTest, ScaledAndRealtimeWaitsAndHugeWaits) {
    r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Realtime());
    // At scale zero scaled time stands still, while four steps of 0.1 pass the 0.3 second
    // real-time wait. The scale is static, so it is put back to 1 below.
    engine::Time::timeScale = 0.f;
    world.StepFrames(4, 0.1f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real"})) << "real-time waits ignore the time scale";
    engine::Time::timeScale = 1.f;
    world.StepFrames(100, 0.3f);
    EXPECT_EQ(r->log.size(), 1u) << "the largest float wait never ends and never overflows";
}

TEST_F(RoutineTest, InactiveOwnerCannotStart) {
    engine::LogCapture cap;
    r->gameObject()->SetActive(false);
    auto h = r->StartCoroutine(r->Timed());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(r->log.empty());
    EXPECT_EQ(cap.Count("could not start"), 1);
}

using Log = std::vector<std::string>;

engine::Routine Logged(Log* log, std::string name) {
    log->push_back(name + " begins");
    co_await engine::NextFrame{};
    log->push_back(name + " ends");
}

// The victim comes by pointer because its handle is assigned only after this routine has started;
// the wait before the first use gives the caller time to fill it in.
engine::Routine Meddler(engine::RoutineScheduler* s, Log* log, const engine::RoutineHandle* victim, bool clear) {
    co_await engine::NextFrame{};
    log->push_back("meddler");
    s->Start(Logged(log, "child"), nullptr, nullptr);
    s->Stop(*victim);
    if (clear) s->Clear();
    log->push_back("meddler ends");
}

// A tick resumes the routines that were waiting when it began: one started on the way waits for
// the next tick, one stopped on the way does not run, and a Clear on the way ends the tick (the
// routine that cleared runs to its end).
TEST(RoutineScheduler, WhatATickResumesWhenRoutinesStartStopOrClearOnTheWay) {
    // In the first tick the meddler stops the victim and starts a child, so "after" still ends
    // there and the child ends in the second tick. With a clear both are dropped, and neither
    // ending reaches the log.
    struct Case {
        bool clear;
        Log expected;
    } cases[] = {
        {false, {"victim begins", "after begins", "meddler", "child begins", "meddler ends", "after ends", "child ends"}},
        {true, {"victim begins", "after begins", "meddler", "child begins", "meddler ends"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear ? "with a clear" : "without a clear");
        engine::RoutineScheduler scheduler;
        Log log;
        engine::RoutineHandle victim;
        scheduler.Start(Meddler(&scheduler, &log, &victim, c.clear), nullptr, nullptr);
        victim = scheduler.Start(Logged(&log, "victim"), nullptr, nullptr);
        scheduler.Start(Logged(&log, "after"), nullptr, nullptr);
        const int frame = engine::Time::frameCount;
        scheduler.Tick(0.1f, 0.1f, frame + 1);
        scheduler.Tick(0.1f, 0.1f, frame + 2);
        scheduler.Tick(0.1f, 0.1f, frame + 3);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(scheduler.RunningCount(), 0);
    }
}

}  // namespace
