/*
 * Exercises single tweens in a real World: a factory call starts one, chained setters shape it,
 * and stepping the world advances it. The tests compare transforms and callback counts after a
 * known number of frames, mostly with a linear ease so that the expected value is plain
 * proportion. They also cover how a tween ends: by finishing, by being killed with or without a
 * jump to its end value, or by losing its target or linked owner. Time::timeScale is global, so
 * tests that change it put it back.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;
using namespace engine::tween;

namespace {
constexpr float kDt = 0.25f;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
float Yaw(const Transform* t) { return t->eulerAngles().y; }

// Has no behaviour of its own. It gives SetLink a component whose object can be destroyed
// separately from the tweened one.
class Owner : public Behaviour {
    ENGINE_COMPONENT(Owner)
};

class TweenTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = kDt) { world.StepFrames(frames, dt); }
    World world;
    GameObject* box = GameObject::Create("Box");
    Transform* t = box->transform();
};
}  // namespace

TEST_F(TweenTest, MoveReachesItsTargetOnTimeAndCompletesOnce) {
    int completed = 0, updates = 0;
    auto h = Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    EXPECT_TRUE(IsTweening(t));
    Step(2);
    ExpectVec(t->position(), {5, 0, 0});
    EXPECT_TRUE(h.IsActive());
    Step(2);
    ExpectVec(t->position(), {10, 0, 0});
    EXPECT_EQ(completed, 1);
    // Four frames give four updates, so the frame that finishes the tween also reports an update.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(IsTweening(t));
    Step(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Move(t, {4, 0, 0}, 1.f);
    Step(2);
    // OutQuad at half time is 0.75, and 0.75 * 4 = 3; a linear default would give 2.
    ExpectVec(t->position(), {3, 0, 0});
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenFirstPlaysAfterItsDelay) {
    int started = 0;
    auto h = Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    Step();
    EXPECT_EQ(started, 0);
    t->SetPosition({2, 0, 0});  // moved by someone else while the tween waits
    // The delay ends exactly on this frame. The tween starts and reads x = 2 as its start value,
    // but has no time left over to move.
    Step();
    EXPECT_EQ(started, 1);
    ExpectVec(t->position(), {2, 0, 0});
    Step(2);
    EXPECT_EQ(started, 1);
    // Halfway from 2 to 10 is 6. A start value taken when the tween was created would give 5.
    ExpectVec(t->position(), {6, 0, 0});
    Step(2);
    ExpectVec(t->position(), {10, 0, 0});
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LocalMoveAndScaleUnderAMovedParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    t->SetParent(parent->transform(), false);
    LocalMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::Linear);
    Scale(t, 3.f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    ExpectVec(t->localPosition(), {0, 2, 0});
    // The local target knows nothing of the parent, so the 100 in world space comes from the
    // parent alone.
    ExpectVec(t->position(), {100, 2, 0});
    ExpectVec(t->localScale(), {3, 3, 3});
}

TEST_F(TweenTest, RotationsTakeTheShortestWay) {
    t->SetEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees through 0. The long way would be at 180 at half
    // time.
    Rotate(t, {0, 10, 0}, 1.f).SetEase(Ease::Linear);
    Step(2);
    // Yaw near 0 may be reported as 359.99 or as 0.01. Shifting by 180 before the modulo maps both
    // close to 0: 539.99 becomes 179.99, then -0.01.
    EXPECT_NEAR(std::fmod(Yaw(t) + 180.f, 360.f) - 180.f, 0.f, 0.01f) << Yaw(t);
    Step(2);
    EXPECT_NEAR(Yaw(t), 10.f, 0.01f);

    GameObject* head = GameObject::Create("Head", t);
    head->transform()->SetLocalEulerAngles({0, 0, 30});
    LocalRotate(head->transform(), {0, 0, 0}, 0.5f);
    Step(2);
    // Compares the angle of the quaternion itself, which avoids the same wrap-around in the Euler
    // angles.
    EXPECT_NEAR(glm::angle(head->transform()->localRotation()), 0.f, 1e-3f);
}

TEST_F(TweenTest, JumpHopsAndLandsOnTheTarget) {
    // Two hops of height 2 share the one second, so each lasts 0.5 s and peaks in its middle,
    // while x moves on evenly.
    Jump(t, {4, 0, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    Step();  // a quarter: top of the first hop
    ExpectVec(t->position(), {1, 2, 0});
    Step();  // half: between the hops
    ExpectVec(t->position(), {2, 0, 0});
    Step(2);
    ExpectVec(t->position(), {4, 0, 0});
}

TEST_F(TweenTest, PunchesSwingOutAndComeHome) {
    t->SetLocalScale({1, 1, 1});
    float largest = 0.f, smallest = 1.f;
    // The extremes are collected in OnUpdate because they occur between the start and the end,
    // where a check after the last step can't see them.
    PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.f, 4, 1.f).OnUpdate([&] {
        largest = std::max(largest, t->localScale().x);
        smallest = std::min(smallest, t->localScale().x);
    });
    PunchPosition(t, {0, 1, 0}, 1.f);
    // Eight steps of an eighth cover the full second. The finer step also matters for the
    // sampling: one frame has to land on the peak of the first swing for largest to reach 1.5.
    Step(8, 0.125f);
    EXPECT_NEAR(largest, 1.5f, 1e-4f) << "the first swing reaches the full punch";
    EXPECT_LT(smallest, 1.f) << "with elasticity it swings past the start";
    ExpectVec(t->localScale(), {1, 1, 1});
    ExpectVec(t->localPosition(), {0, 0, 0});
}

TEST_F(TweenTest, PathsMoveAtAConstantSpeedAndReportTheirPoints) {
    std::vector<int> reached;
    // The object's own position is the start of the path, so there are two legs of length 10. A
    // quarter second covers a quarter of the total 20, which is x = 5.
    Path(t, {{10, 0, 0}, {10, 0, 10}}, 1.f, PathType::Linear, PathMode::Full3D, 10, true)
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int i) { reached.push_back(i); });
    Step();
    ExpectVec(t->position(), {5, 0, 0});
    EXPECT_NEAR(Yaw(t), 90.f, 0.01f) << "faces along the first leg (+X)";
    Step();
    ExpectVec(t->position(), {10, 0, 0});
    Step(2);
    ExpectVec(t->position(), {10, 0, 10});
    // Index 0 is the start position, and the two given points are 1 and 2.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));

    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 0, 0});
    // The first point equals the start position, so this path also covers a first leg with no
    // length.
    Path(other->transform(), {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, 1.f, PathType::CatmullRom).SetEase(Ease::Linear);
    bool passedTop = false;
    for (int i = 0; i < 8; ++i) {
        Step(1, 0.125f);
        // The tolerance allows for frames that pass near the top point without landing exactly on
        // it.
        if (glm::length(other->transform()->position() - glm::vec3(5, 5, 0)) < 0.3f) passedTop = true;
    }
    EXPECT_TRUE(passedTop) << "a curved path goes through its points";
    ExpectVec(other->transform()->position(), {10, 0, 0});
}

TEST_F(TweenTest, ValuesOfEveryKindReachTheirEnd) {
    float f = 0;
    glm::vec3 v{0};
    Color c = Color::Black();
    Value(0.f, 1.f, 1.f, [&](float x) { f = x; }).SetEase(Ease::Linear);
    Value(glm::vec3(0), glm::vec3(2, 4, 6), 1.f, [&](glm::vec3 x) { v = x; }).SetEase(Ease::Linear);
    Value(Color::Black(), Color::White(), 1.f, [&](Color x) { c = x; }).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(f, 0.5f);
    ExpectVec(v, {1, 2, 3});
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    // Both colours have alpha 1, so it must stay 1 while the other channels are halfway.
    EXPECT_FLOAT_EQ(c.a, 1.f);
    Step(2);
    EXPECT_FLOAT_EQ(f, 1.f);
    EXPECT_EQ(c, Color::White());
}

TEST_F(TweenTest, ZeroLengthTweensCompleteOnTheNextStepEvenWhenTimeStands) {
    Time::timeScale = 0.f;
    int done = 0;
    Move(t, {1, 2, 3}, 0.f).OnComplete([&] { ++done; });
    Delay(0.f, [&] { ++done; });
    // Nothing completes inside the creating call, even with no duration; that leaves time to chain
    // OnComplete afterwards.
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 2);
    ExpectVec(t->position(), {1, 2, 3});
    // Left at 0, this would freeze scaled time in the tests that run later in the same process.
    Time::timeScale = 1.f;
}

TEST_F(TweenTest, Loops) {
    struct Case {
        int loops;
        LoopType type;
        float afterOneAndAHalf, atEnd;
    };
    // At 1.5 s Restart is halfway out again (5) and Yoyo halfway back (also 5), while Incremental
    // goes on from 10 to 20 and is at 15. Yoyo ends at the start after an even number of loops and
    // at the target after an odd one.
    const Case cases[] = {
        {2, LoopType::Restart, 5.f, 10.f},
        {2, LoopType::Yoyo, 5.f, 0.f},
        {3, LoopType::Yoyo, 5.f, 10.f},
        {2, LoopType::Incremental, 15.f, 20.f},
    };
    for (const auto& c : cases) {
        World w;
        Transform* x = GameObject::Create("X")->transform();
        int completed = 0;
        Move(x, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        w.StepFrames(6, kDt);
        EXPECT_NEAR(x->position().x, c.afterOneAndAHalf, 1e-4f) << c.loops << " " << static_cast<int>(c.type);
        // A loop takes four frames and six have already run, so this leaves 2 frames for two loops
        // and 6 for three.
        w.StepFrames(4 * c.loops - 6, kDt);
        EXPECT_NEAR(x->position().x, c.atEnd, 1e-4f) << c.loops << " " << static_cast<int>(c.type);
        // Completion belongs to the whole tween, not to each loop.
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int completed = 0;
    auto h = LocalMove(t, {0, -1, 0}, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // 40 s is about a hundred loops of 0.4 s.
    Step(400, 0.1f);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(KillAll(t), 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    GameObject* menu = GameObject::Create("Menu");
    Move(t, {1, 0, 0}, 0.5f);
    // SetUpdate(true) makes this tween follow unscaled time, so it finishes in two frames although
    // scaled time stands still.
    Move(menu->transform(), {1, 0, 0}, 0.5f).SetUpdate(true);
    Time::timeScale = 0.f;
    Step(2);
    Time::timeScale = 1.f;
    ExpectVec(t->position(), {0, 0, 0});
    ExpectVec(menu->transform()->position(), {1, 0, 0});
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    GameObject* other = GameObject::Create("Other");
    int completedA = 0, completedB = 0;
    auto a = Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    auto b = Move(other->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
    Step(2);
    a.Kill();
    b.Kill(true);
    // Further frames show that the killed tween stays at 5 and that the completed one doesn't
    // complete again.
    Step(2);
    ExpectVec(t->position(), {5, 0, 0});
    ExpectVec(other->transform()->position(), {10, 0, 0});
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    a.Kill(true);  // finished handles do nothing
    EXPECT_EQ(completedA, 0);
}

TEST_F(TweenTest, KillAllFindsTweensByTransformOrGameObject) {
    int completed = 0;
    Move(t, {1, 0, 0}, 1.f);
    Scale(t, 2.f, 1.f).OnComplete([&] { ++completed; });
    float value = 0;
    // A value tween has no transform of its own, so SetTarget is what lets KillAll find it.
    Value(0.f, 1.f, 1.f, [&](float v) { value = v; }).SetTarget(box);
    // No frame has run yet. Completing still writes the end values and calls OnComplete for tweens
    // that never started. The two tweens on the transform are found through its GameObject.
    EXPECT_EQ(KillAll(box, true), 3);
    EXPECT_EQ(completed, 1);
    ExpectVec(t->localScale(), {2, 2, 2});
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(IsTweening(t));
    EXPECT_EQ(KillAll(t), 0);
    EXPECT_EQ(KillAll(nullptr), 0);
}

TEST_F(TweenTest, TweensOnADestroyedTargetStopSilently) {
    int calls = 0;
    auto h = Move(t, {1, 0, 0}, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Destroy(box);
    Step();  // the object goes at the end of this frame
    // The tween may still have updated during the frame in which the object was going away, so
    // counting starts afresh here.
    calls = 0;
    Step(8);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.IsActive());

    GameObject* target = GameObject::Create("Target");
    GameObject* ownerObject = GameObject::Create("Owner");
    auto* owner = ownerObject->AddComponent<Owner>();
    auto linked = Move(target->transform(), {1, 0, 0}, 1.f).SetLink(owner).OnComplete([&] { ++calls; });
    // The target is still alive; losing the linked owner alone is enough to stop the tween,
    // without a completion.
    DestroyImmediate(ownerObject);
    Step(8);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, PauseHoldsATween) {
    auto h = Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Step();
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // A paused tween still counts as tweening its target, although IsPlaying is false.
    EXPECT_TRUE(IsTweening(t));
    // The paused second isn't made up later: half of the 0.5 s move remains, and one frame after
    // Play finishes it.
    Step(4);
    ExpectVec(t->position(), {0.5f, 0, 0});
    h.Play();
    Step();
    ExpectVec(t->position(), {1, 0, 0});
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    // The back-and-forth of a bobbing object: each completion sends it the other way.
    bool down = true;
    int legs = 0;
    // The lambda refers to itself, so it needs a named std::function captured by reference, and
    // that variable must outlive the tweens that call it.
    std::function<void()> next = [&] {
        ++legs;
        down = !down;
        LocalMove(t, down ? glm::vec3(0, -1, 0) : glm::vec3(0), 0.5f).OnComplete(next);
    };
    LocalMove(t, {0, -1, 0}, 0.5f).OnComplete(next);
    Step(2);
    EXPECT_EQ(legs, 1);
    ExpectVec(t->localPosition(), {0, -1, 0});
    Step(2);  // the new leg starts on the frame after the one that made it, losing no time
    // The second leg has ended and a third has been created, but it hasn't moved yet, so the
    // position is still exactly 0.
    EXPECT_EQ(legs, 2);
    ExpectVec(t->localPosition(), {0, 0, 0});
}

TEST_F(TweenTest, DelayCallsBackAfterItsTime) {
    int done = 0;
    Delay(0.5f, [&] { ++done; });
    Step();
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
}

// Uses no fixture, so no World exists here. The calls return inactive handles, and the chained
// setters and Kill do nothing further: the log still has one line.
TEST(TweenWithoutWorldTest, IsIgnoredWithALogLine) {
    LogCapture log;
    auto h = Delay(1.f);
    EXPECT_FALSE(h.IsActive());
    h.SetEase(Ease::Linear).OnComplete([] {}).Kill(true);
    EXPECT_EQ(log.Count("no world"), 1);
    // A null target gives an inactive handle as well.
    EXPECT_FALSE(Move(nullptr, {}, 1.f).IsActive());
}
