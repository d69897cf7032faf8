/*
 * Plays tween sequences in a real World with fixed time steps and checks positions, callback order
 * and handle state after a known number of frames. A sequence is built first, by placing tweens,
 * callbacks and pauses on its timeline, and is then driven by stepping the world. Once it has
 * begun to play, its contents are fixed. Most expected values follow from elapsed time divided by
 * duration, which is why many moves are set to a linear ease.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::tween;

namespace {
// A quarter second is exact in binary, so four steps add up to precisely one second and end times
// are hit without rounding.
constexpr float kDt = 0.25f;

class SequenceTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = kDt) { world.StepFrames(frames, dt); }
    float X() const { return t->position().x; }
    // Declared before box because members are initialised in this order and GameObject::Create is
    // given no world, so one has to exist by then.
    World world;
    GameObject* box = GameObject::Create("Box");
    Transform* t = box->transform();
};
}  // namespace

TEST_F(SequenceTest, AppendedMovesOfOneObjectChain) {
    std::vector<std::string> events;
    auto s = Sequence();
    s.Append(Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("first"); }))
        .Append(Move(t, {10, 0, 10}, 1.f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("second"); }));
    s.OnComplete([&] { events.push_back("sequence"); });
    Step(2);
    EXPECT_NEAR(X(), 5.f, 1e-4f);
    // Six frames in all make 1.5 s: the first move is done and the second is halfway, so z is 5.
    Step(4);
    EXPECT_NEAR(X(), 10.f, 1e-4f);
    EXPECT_NEAR(t->position().z, 5.f, 1e-4f) << "the second move starts where the first ended";
    Step(2);
    EXPECT_NEAR(t->position().z, 10.f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlayAlongside) {
    GameObject* other = GameObject::Create("Other");
    auto s = Sequence();
    // Join starts the scale together with the move before it, while Insert places its tween at 0.5
    // s on the sequence's own timeline.
    s.Append(Move(t, {4, 0, 0}, 1.f).SetEase(Ease::Linear))
        .Join(Scale(t, 3.f, 1.f).SetEase(Ease::Linear))
        .Insert(0.5f, Move(other->transform(), {0, 2, 0}, 0.5f).SetEase(Ease::Linear));
    // At 0.5 s the scale is halfway from 1 to 3, and the inserted move is only just due, so y is
    // still 0.
    Step(2);
    EXPECT_NEAR(X(), 2.f, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 2.f, 1e-4f);
    EXPECT_NEAR(other->transform()->position().y, 0.f, 1e-4f);
    Step(2);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
    EXPECT_NEAR(other->transform()->position().y, 2.f, 1e-4f);
}

TEST_F(SequenceTest, CallbacksAndIntervalsBlinkForEver) {
    // A help lamp: on, wait, off, wait, again.
    std::string lamp = "off";
    std::vector<std::string> seen;
    auto s = Sequence();
    s.AppendCallback([&] { lamp = "on"; })
        .AppendInterval(0.5f)
        .AppendCallback([&] { lamp = "off"; })
        .AppendInterval(0.5f);
    s.SetLoops(-1);
    // One loop lasts 1 s. The lamp goes on at 0, off at 0.5 and on again at 1.0, where the end of
    // one loop and the first callback of the next fall in the same frame. That makes the fourth
    // entry "on".
    for (int i = 0; i < 8; ++i) {
        Step();
        seen.push_back(lamp);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "off", "on", "on", "off", "off", "on"}))
        << "each change is due as soon as its time is reached";
    s.Kill();
    Step(4);
    EXPECT_EQ(lamp, "on");
}

TEST_F(SequenceTest, ACallbackRunsBeforeATweenPlacedAtTheSameTime) {
    auto s = Sequence();
    // The move must read its start value after the callback has run: from 100 to 110 the halfway
    // point is 105. Had it started from 0, x would be 55.
    s.AppendCallback([&] { t->SetPosition({100, 0, 0}); }).Append(Move(t, {110, 0, 0}, 1.f).SetEase(Ease::Linear));
    Step(2);
    EXPECT_NEAR(X(), 105.f, 1e-3f);
}

TEST_F(SequenceTest, LoopsRestartOrComeBack) {
    struct Case {
        LoopType type;
        float atOneAndAQuarter;  // a quarter into the second loop
        float atEnd;
    };
    const Case cases[] = {{LoopType::Restart, 5.f, 20.f}, {LoopType::Yoyo, 15.f, 0.f}};
    for (const auto& c : cases) {
        // Each case gets a World of its own, created before the object and the sequence, and it is
        // this one that is stepped.
        World w;
        Transform* x = GameObject::Create("X")->transform();
        auto s = Sequence();
        s.Append(Move(x, {10, 0, 0}, 1.f).SetEase(Ease::Linear)).Append(Move(x, {20, 0, 0}, 1.f).SetEase(Ease::Linear));
        s.SetLoops(2, c.type);
        // Ten frames are 2.5 s, which is 0.5 s into the second 2 s loop. Restart replays from 0
        // and is at 5; Yoyo runs back from 20 and is at 15.
        w.StepFrames(10, kDt);
        EXPECT_NEAR(x->position().x, c.atOneAndAQuarter, 1e-3f) << static_cast<int>(c.type);
        w.StepFrames(6, kDt);
        EXPECT_NEAR(x->position().x, c.atEnd, 1e-3f) << static_cast<int>(c.type);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, ABigStepStillRunsEveryCallbackOfEachLoop) {
    int ticks = 0;
    auto s = Sequence();
    s.AppendCallback([&] { ++ticks; }).AppendInterval(0.125f);
    s.SetLoops(4);
    // The step spans two loops of 0.125 s and lands on the start of the third, so the callbacks at
    // 0, 0.125 and 0.25 s all run in this one frame.
    Step(1, 0.25f);
    EXPECT_EQ(ticks, 3) << "the third loop has just begun";
    // The fourth callback is due at 0.375 s and the sequence ends at 0.5 s, so no fifth one
    // follows.
    Step(1, 0.25f);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceIsFixedOnceItPlays) {
    LogCapture log;
    auto playing = Move(t, {1, 0, 0}, 1.f);
    auto s = Sequence();
    s.AppendInterval(1.f);
    // This frame starts both the free tween and the sequence, which is what makes the two Append
    // calls below refusable.
    Step();
    s.Append(Move(t, {5, 0, 0}, 1.f));
    EXPECT_TRUE(log.Contains("cannot change"));
    auto late = Sequence();
    late.Append(playing);
    EXPECT_TRUE(log.Contains("cannot be added"));
    EXPECT_TRUE(playing.IsActive()) << "a refused tween keeps playing on its own";

    auto endless = Move(t, {2, 0, 0}, 0.5f).SetLoops(-1);
    auto once = Sequence();
    // An endless child would leave the sequence without an end, so its loop setting is dropped
    // with a log line.
    once.Append(endless);
    EXPECT_TRUE(log.Contains("plays once"));
    // The caller's handle still refers to the child, but its loops can no longer be set through
    // it.
    endless.SetLoops(3);
    EXPECT_TRUE(log.Contains("controlled by the sequence"));
}

TEST_F(SequenceTest, AChildWhoseTargetDiesStopsAndTheRestPlaysOn) {
    GameObject* doomed = GameObject::Create("Doomed");
    auto s = Sequence();
    s.Append(Move(doomed->transform(), {1, 0, 0}, 1.f)).Join(Move(t, {4, 0, 0}, 1.f).SetEase(Ease::Linear));
    int done = 0;
    s.OnComplete([&] { ++done; });
    Step();
    // The child is a quarter of the way through when its target goes. The joined move still
    // reaches 4, and the sequence completes as usual.
    DestroyImmediate(doomed);
    Step(3);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, KillAllAndIsTweeningSeeTheTweensInside) {
    GameObject* head = GameObject::Create("Head");
    auto s = Sequence();
    s.Append(LocalRotate(head->transform(), {0, 0, 5}, 0.5f)).Append(LocalRotate(head->transform(), {0, 0, 0}, 0.5f));
    // Already true before the first frame: a tween counts from the moment it is placed in a
    // sequence.
    EXPECT_TRUE(IsTweening(head->transform()));
    Step();
    EXPECT_TRUE(IsTweening(head->transform()));
    EXPECT_FALSE(IsTweening(t));
    // Two tweens inside target the head, but the count is 1 because the whole sequence is killed
    // as one.
    EXPECT_EQ(KillAll(head->transform()), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(IsTweening(head->transform()));
}

TEST_F(SequenceTest, CompletingJumpsToTheEndWithoutInnerCallbacks) {
    int inner = 0, outer = 0;
    auto s = Sequence();
    s.Append(Move(t, {3, 0, 0}, 1.f)).AppendCallback([&] { ++inner; }).Append(Scale(t, 2.f, 1.f));
    s.OnComplete([&] { ++outer; });
    Step();
    // The scale has not begun yet at 0.25 s, but still gets its end value. The callback between
    // the tweens is skipped, and only the sequence's own completion runs.
    s.Kill(true);
    EXPECT_NEAR(X(), 3.f, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 2.f, 1e-4f);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 1);
}

TEST_F(SequenceTest, AnEmptyOrInstantSequenceCompletesOnTheNextStep) {
    int calls = 0, done = 0;
    auto s = Sequence();
    s.AppendCallback([&] { ++calls; });
    s.OnComplete([&] { ++done; });
    auto empty = Sequence();
    empty.OnComplete([&] { ++done; });
    // Neither sequence has any length, yet both wait for a frame before completing, so handlers
    // attached after creation are still called.
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(done, 2);
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, DelayedSequenceWaits) {
    auto s = Sequence();
    s.Append(Move(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear));
    s.SetDelay(0.5f);
    // These two frames use up the delay exactly, and the next two play the half-second move.
    Step(2);
    EXPECT_NEAR(X(), 0.f, 1e-4f);
    Step(2);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
}

TEST_F(SequenceTest, CompletingAnEndlessLoopStopsAtTheEndOfTheCurrentLoop) {
    GameObject* other = GameObject::Create("Other");
    auto s = Sequence();
    s.Append(Move(t, {4, 0, 0}, 1.f).SetEase(Ease::Linear)).Append(Move(t, {8, 0, 0}, 1.f).SetEase(Ease::Linear));
    s.SetLoops(-1);
    auto single = Move(other->transform(), {2, 0, 0}, 1.f).SetLoops(-1, LoopType::Incremental);
    // At 2.75 s the 2 s sequence is in its second loop, which ends at 8. The single tween has 1 s
    // loops that each add 2, so it is in its third and ends at 6.
    Step(11);  // into the second loop of each
    s.Kill(true);
    single.Kill(true);
    EXPECT_NEAR(X(), 8.f, 1e-4f);
    EXPECT_NEAR(other->transform()->position().x, 6.f, 1e-4f);
}
