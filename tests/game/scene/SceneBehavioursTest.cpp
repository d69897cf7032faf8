/*
 * Runs small scene components in a stepped world and checks what they leave behind: positions,
 * rotations, scales, materials, active flags and body velocities. The fixture gives each test a
 * fresh world and a reseeded random generator. A test builds its objects, fills in the component's
 * public fields, advances time in fixed frames and then reads the result. Fields that a component
 * reads on its first frame must be set before the first step, and random picks are injected before
 * it too. Screen size and the random generator are reached through static calls, so they are not
 * part of the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/scene/ApplyRandomMaterial.h"
#include "game/scene/Destruction.h"
#include "game/scene/FlipScaleMesh.h"
#include "game/scene/LookAtEditor.h"
#include "game/scene/LookAtPlayerPosition.h"
#include "game/scene/Move.h"
#include "game/scene/MoveTween.h"
#include "game/scene/MovingObject.h"
#include "game/scene/RandomActiveObject.h"
#include "game/scene/Rotate.h"
#include "game/scene/RotatingObject.h"
#include "game/scene/ScreenAspectScaler.h"
#include "game/scene/WaypointsFollower.h"

namespace {

// Simulated time only: 60 steps make one second, whatever the real speed of the machine.
constexpr float kFrame = 1.f / 60.f;

// The tolerance bounds each axis on its own, not the distance between the points. EXPECT rather
// than ASSERT lets all three axes report, and the label tells which call failed, because the
// reported line is in here.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class SceneBehaviours : public ::testing::Test {
protected:
    // The generator is static, so without a fresh seed a test's draws would depend on which tests
    // ran before it.
    void SetUp() override { engine::Random::InitState(3); }
    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
    // Makes an object without a parent at a world position. Tests that need children call the
    // world's CreateGameObject with a parent transform instead.
    engine::GameObject* Make(const char* name, glm::vec3 position = glm::vec3(0.f)) {
        engine::GameObject* g = world.CreateGameObject(name);
        g->transform()->SetPosition(position);
        return g;
    }
    engine::World world;
};

// Same speed, tilted object: the world-up spinner and the own-axes spinner end up turned about
// different axes.
TEST_F(SceneBehaviours, RotateTurnsAboutWorldUpAndRotatingObjectAboutItsOwnAxes) {
    // After 90 degrees about x the object's own up axis lies along world z, so the two spin rules
    // can no longer give the same result.
    const glm::quat tilt = engine::EulerToQuat({90.f, 0.f, 0.f});
    engine::GameObject* world_up = Make("world up");
    world_up->transform()->SetRotation(tilt);
    world_up->AddComponent<Rotate>()->speed = 90.f;
    engine::GameObject* own_axes = Make("own axes");
    own_axes->transform()->SetRotation(tilt);
    own_axes->AddComponent<RotatingObject>()->rotateSpeed = {0.f, 90.f, 0.f};

    Step(60);  // one second: a quarter turn each
    // Multiplication order decides the axes: a turn on the left of the tilt is about world up, a
    // turn on the right is about the tilted object's own up.
    const glm::quat aboutWorldUp = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)) * tilt;
    const glm::quat aboutOwnUp = tilt * glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(world_up->transform()->rotation(), aboutWorldUp)), 1.f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(own_axes->transform()->rotation(), aboutOwnUp)), 1.f, 1e-3f);
    // Here the products are (0.5, 0.5, 0.5, -0.5) and (0.5, 0.5, 0.5, 0.5) in w, x, y, z order, so
    // the dot product is 0.5, well under the limit.
    EXPECT_LT(std::abs(glm::dot(aboutWorldUp, aboutOwnUp)), 0.99f) << "the two rules must differ on a tilted object";

    // A switched-off wheel stops.
    own_axes->GetComponent<RotatingObject>()->SetEnabled(false);
    const glm::quat stopped = own_axes->transform()->rotation();
    // Half a second at 90 degrees per second would add 45 degrees and pull the dot product down to
    // about 0.92.
    Step(30);
    EXPECT_NEAR(std::abs(glm::dot(own_axes->transform()->rotation(), stopped)), 1.f, 1e-6f);
}

TEST_F(SceneBehaviours, MovingObjectBobsOneMetreDownAndBackForEver) {
    engine::GameObject* g = Make("bobber", {0.f, 2.f, 0.f});
    auto* m = g->AddComponent<MovingObject>();
    Step(1);
    // The first frame takes the object's current place as the base and puts the destination one
    // metre below it.
    EXPECT_EQ(m->basePos, glm::vec3(0.f, 2.f, 0.f));
    EXPECT_EQ(m->destPos, glm::vec3(0.f, 1.f, 0.f));
    // Each leg is 0.4 s: over three round trips the object turns at 1 m and at 2 m, six times.
    std::vector<float> turns;
    float last = g->transform()->localPosition().y;
    // The first leg goes down, so the first recorded turn must be at the bottom.
    int direction = -1;
    // 150 frames are 2.5 s, a little over six legs of 24 frames each.
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        const float y = g->transform()->localPosition().y;
        // Frames at an unchanged height are skipped, so a rest at either end is not taken for a
        // change of direction.
        if (y != last) {
            const int now = y < last ? -1 : 1;
            // The turn is noticed one frame late, when the object is already moving back, so the
            // extreme is the previous height.
            if (now != direction) turns.push_back(last);
            direction = now;
        }
        last = y;
    }
    // Stops here if too few turns were seen; otherwise the loop below could pass on an empty list.
    // Five leaves room for one turn fewer than expected.
    ASSERT_GE(turns.size(), 5u);
    for (std::size_t i = 0; i < turns.size(); ++i)
        EXPECT_NEAR(turns[i], i % 2 == 0 ? 1.f : 2.f, 1e-3f) << "turn " << i;
}

TEST_F(SceneBehaviours, MoveUpTwiceMovesOnceAndMoveDownReturns) {
    engine::GameObject* g = Make("barrier", {0.f, 1.f, 0.f});
    auto* m = g->AddComponent<Move>();
    Step(1);
    m->MoveUp();
    m->MoveUp();  // already up: ignored
    // The state changes in the call itself, before any frame has run.
    EXPECT_EQ(m->state, "up");
    // A second call that was not ignored would end at 1.4 m instead of 1.2 m.
    world.StepSeconds(1.f, kFrame);  // 0.2 m at 0.5 m/s takes 0.4 s
    EXPECT_NEAR(g->transform()->position().y, 1.2f, 1e-4f);
    m->MoveDown();
    EXPECT_EQ(m->state, "down");
    // 0.2 s at 0.5 m/s is 0.1 m, so the barrier is halfway down. The 0.01 m tolerance is just over
    // the distance covered in one frame.
    world.StepSeconds(0.2f, kFrame);
    EXPECT_NEAR(g->transform()->position().y, 1.1f, 0.01f) << "moves at its speed, not at once";
    // Longer than the remaining way needs, which shows that it stops at its starting height.
    world.StepSeconds(1.f, kFrame);
    EXPECT_NEAR(g->transform()->position().y, 1.f, 1e-4f);
}

TEST_F(SceneBehaviours, MoveTweenStartsOverOnEveryEnableAndLoopsBackAndForth) {
    engine::GameObject* g = Make("glider");
    auto* t = g->AddComponent<MoveTween>();
    // Switched off while the fields are filled in, so that the enable below starts a tween with
    // these values and not with the defaults.
    t->SetEnabled(false);
    t->startPosition = {0.f, 0.f, 0.f};
    t->targetPosition = {4.f, 0.f, 0.f};
    t->duration = 1.f;
    t->loop = true;
    t->SetEnabled(true);
    world.StepSeconds(1.f, kFrame);
    EXPECT_NEAR(g->transform()->position().x, 4.f, 0.1f);
    world.StepSeconds(1.f, kFrame);
    EXPECT_NEAR(g->transform()->position().x, 0.f, 0.1f) << "yoyo: back at the start after a second leg";
    // Half a leg further the object is between its two ends, so both the freeze and the jump back
    // to the start can be told apart from normal movement.
    world.StepSeconds(0.5f, kFrame);
    t->SetEnabled(false);
    const float frozen = g->transform()->position().x;
    Step(20);
    EXPECT_FLOAT_EQ(g->transform()->position().x, frozen) << "disabling stops the tween";
    t->SetEnabled(true);
    // No frame runs between the enable and this check: the reset to the start position happens
    // inside SetEnabled.
    EXPECT_FLOAT_EQ(g->transform()->position().x, 0.f) << "re-enabling puts it back at the start";
}

TEST_F(SceneBehaviours, WaypointsFollowerWalksThePointsAndPausesAndResumes) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed before this test
    // returns. The checks in between are EXPECTs, which never leave the test early.
    int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& text) { lines.emplace_back(text); });
    engine::GameObject* mover = Make("mover", {9.f, 9.f, 9.f});
    engine::GameObject* host = Make("host");
    auto* w = host->AddComponent<WaypointsFollower>();
    // The component moves the transform it is given, not the object it sits on.
    w->follower = mover->transform();
    w->duration = 2.f;
    w->pathMode = engine::tween::PathMode::Ignore;
    w->CreateWaypointsFollow();  // no waypoints: nothing happens
    EXPECT_EQ(mover->transform()->position(), glm::vec3(9.f, 9.f, 9.f));
    // The legs are 2 m along x and then 2 m along z, 4 m in all.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 0, 2)}) w->waypoints.push_back(Make("wp", p)->transform());
    w->CreateWaypointsFollow();
    // The call itself puts the mover on the first waypoint, before any frame.
    EXPECT_EQ(mover->transform()->position(), glm::vec3(0.f));
    world.StepSeconds(1.f, kFrame);
    w->Pause();
    const glm::vec3 paused = mover->transform()->position();
    // Easing out at half time gives 1 - 0.5 * 0.5 = 0.75, so 3 m are done: the whole first leg and
    // 1 m of the second.
    ExpectVec(paused, {2.f, 0.f, 1.f}, 0.1f, "half the time, three quarters of the 4 m (eased out)");
    world.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(mover->transform()->position(), paused);
    w->Resume();
    // One second of the path is left after the pause; the extra 0.2 s checks that the mover stays
    // on the last point.
    world.StepSeconds(1.2f, kFrame);
    ExpectVec(mover->transform()->position(), {2.f, 0.f, 2.f}, 1e-3f, "end");
    engine::Log::RemoveSink(sink);
    EXPECT_GE(std::count(lines.begin(), lines.end(), "OnWaypointChange"), 1);
}

TEST_F(SceneBehaviours, DestructionPushesEveryChildWithABodyAwayFromTheCentre) {
    engine::GameObject* crate = Make("crate");
    auto* d = crate->AddComponent<Destruction>();
    d->minForce = 500.f;
    d->maxForce = 800.f;
    d->radius = 5.f;
    std::vector<engine::Rigidbody*> bodies;
    // One part on each side of the centre and well inside the radius of 5, so the pushes must have
    // opposite signs along x.
    for (glm::vec3 p : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)}) {
        engine::GameObject* part = world.CreateGameObject("part", crate->transform());
        part->transform()->SetPosition(p);
        part->AddComponent<engine::BoxCollider>();
        auto* body = part->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        bodies.push_back(body);
    }
    // A child without a body must neither break the push nor be moved by it.
    engine::GameObject* plain = world.CreateGameObject("no body", crate->transform());
    Step(3);
    // Only the direction is checked, since the force is given as a range and not as one value.
    EXPECT_GT(bodies[0]->velocity().x, 0.f);
    EXPECT_LT(bodies[1]->velocity().x, 0.f);
    EXPECT_EQ(plain->transform()->position(), glm::vec3(0.f));
}

TEST_F(SceneBehaviours, LookAtThePlayerAndAtAChosenObject) {
    engine::GameObject* body = Make("Player", {0.f, 0.f, -5.f});
    auto* player = body->AddComponent<PlayerObject>();
    engine::GameObject* eye = world.CreateGameObject("Head Camera", body->transform());
    eye->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    player->_cameraTransform = eye->transform();
    // The sign gets no target of its own, so the way from the manager to the player and on to its
    // camera transform is wired by hand here.
    Make("PlayerManager")->AddComponent<PlayerManager>()->_playerObject = player;
    engine::GameObject* sign = Make("sign");
    sign->AddComponent<LookAtPlayerPosition>();
    engine::GameObject* target = Make("target", {5.f, 0.f, 0.f});
    engine::GameObject* pointer = Make("pointer");
    pointer->AddComponent<LookAtEditor>();
    Step(1);  // no target yet: stays
    ExpectVec(pointer->transform()->forward(), {0.f, 0.f, 1.f}, 1e-5f, "unset look-at");
    pointer->GetComponent<LookAtEditor>()->lookAt = target->transform();
    Step(1);
    // The camera sits at the player's position (0, 0, -5) and the sign at the origin, so the
    // direction is straight down negative z.
    ExpectVec(sign->transform()->forward(), {0.f, 0.f, -1.f}, 1e-4f, "faces the camera");
    ExpectVec(pointer->transform()->forward(), {1.f, 0.f, 0.f}, 1e-4f, "faces the target");
}

TEST_F(SceneBehaviours, FlipScaleMeshMirrorsOnceWhenTheCameraCrossesBehind) {
    engine::GameObject* eye = Make("Main Camera", {0.f, 0.f, 5.f});
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    engine::GameObject* poster = Make("poster");
    poster->transform()->SetLocalScale({2.f, 1.f, 1.f});
    poster->AddComponent<FlipScaleMesh>()->scaleX = true;
    Step(2);
    EXPECT_EQ(poster->transform()->localScale(), glm::vec3(2.f, 1.f, 1.f)) << "camera in front";
    eye->transform()->SetPosition({0.f, 0.f, -5.f});
    Step(3);
    // Both x and z change sign while y stays, although scaleX is the only flag set above.
    EXPECT_EQ(poster->transform()->localScale(), glm::vec3(-2.f, 1.f, -1.f)) << "mirrored once, not every frame";
    // Neither in front nor behind, so the last state has to hold; treating 0 as a side would flip
    // the poster here.
    eye->transform()->SetPosition({5.f, 0.f, 0.f});  // exactly side-on: dot product 0
    Step(2);
    EXPECT_EQ(poster->transform()->localScale(), glm::vec3(-2.f, 1.f, -1.f));
    eye->transform()->SetPosition({0.f, 0.f, 5.f});
    Step(2);
    EXPECT_EQ(poster->transform()->localScale(), glm::vec3(2.f, 1.f, 1.f));
}

// One row of the table below: a label for failure messages, the reference size, the actual screen
// size and the local scale expected after one frame.
struct AspectCase {
    const char* what;
    glm::vec2 reference;
    int width, height;
    glm::vec3 expected;
};

class ScreenAspect : public SceneBehaviours, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(ScreenAspect, ScalesByTheAspectDifference) {
    const AspectCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::GameObject* panel = Make("panel");
    // Three differs from the reference scale of one, so a scale that was written can be told from
    // one that was left alone.
    panel->transform()->SetLocalScale({3.f, 3.f, 3.f});
    auto* s = panel->AddComponent<ScreenAspectScaler>();
    s->referenceScreenSize = c.reference;
    s->referenceScale = {1.f, 1.f, 1.f};
    s->scale = 1.f;
    Step(1);
    ExpectVec(panel->transform()->localScale(), c.expected, 1e-3f, c.what);
    // A reference width of 0 would divide by zero in height over width, and infinity or NaN must
    // not reach the transform.
    EXPECT_TRUE(std::isfinite(panel->transform()->localScale().x)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenAspect,
    ::testing::Values(AspectCase{"taller phone", {1080.f, 1920.f}, 1080, 2340, {0.6111f, 0.6111f, 0.6111f}},
                      AspectCase{"same aspect", {1080.f, 1920.f}, 540, 960, {1.f, 1.f, 1.f}},
                      AspectCase{"zero reference keeps the authored scale", {0.f, 1920.f}, 1080, 2340, {3.f, 3.f, 3.f}}));

TEST_F(SceneBehaviours, ScreenAspectScalerSetsOnceAndAgainOnlyWhenTheAspectChanges) {
    engine::Screen::SetSize(1080, 2340);
    engine::GameObject* panel = Make("panel");
    auto* s = panel->AddComponent<ScreenAspectScaler>();
    s->referenceScreenSize = {1080.f, 1920.f};
    // referenceScale keeps its default here, and the last check relies on that being one on each
    // axis.
    s->scale = 1.f;
    Step(1);
    // A marker value: a component that wrote on every frame would put 0.6111 back.
    panel->transform()->SetLocalScale({5.f, 5.f, 5.f});  // moved by something else
    Step(1);
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(5.f)) << "same aspect: untouched";
    // Now equal to the reference size, so the difference is 0 and the plain reference scale comes
    // out.
    engine::Screen::SetSize(1080, 1920);
    Step(1);
    ExpectVec(panel->transform()->localScale(), {1.f, 1.f, 1.f}, 1e-4f, "aspect changed");
}

TEST_F(SceneBehaviours, ApplyRandomMaterialPaintsEveryRendererAlikeAndKeepsTheLookWithNoOptions) {
    engine::Material* authored = engine::Material::Create("authored");
    engine::Material* red = engine::Material::Create("red");
    engine::Material* blue = engine::Material::Create("blue");
    // Builds a car with two renderers that both start with the authored material and are listed in
    // the component. It returns them, so the caller can see what each ended up with.
    auto makeCar = [&](std::vector<engine::Material*> options) {
        engine::GameObject* car = Make("car");
        auto* apply = car->AddComponent<ApplyRandomMaterial>();
        apply->materialsOptions = std::move(options);
        std::vector<engine::MeshRenderer*> parts;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* part = world.CreateGameObject("part", car->transform());
            auto* r = part->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(authored);
            apply->renderers.push_back(r);
            parts.push_back(r);
        }
        return parts;
    };
    auto painted = makeCar({red, blue});
    auto bare = makeCar({});
    // Queued before the first frame, which is when the material is drawn. Index 1 of red and blue
    // is blue, and this one value serves both renderers.
    engine::Random::InjectInts({1});
    Step(1);
    EXPECT_EQ(painted[0]->sharedMaterial(), blue);
    EXPECT_EQ(painted[1]->sharedMaterial(), blue);
    EXPECT_EQ(bare[0]->sharedMaterial(), authored) << "an empty list must not strip the authored material";
    EXPECT_EQ(bare[1]->sharedMaterial(), authored);
}

TEST_F(SceneBehaviours, RandomActiveObjectShowsExactlyOneVariantOrNone) {
    engine::GameObject* host = Make("variants");
    auto* r = host->AddComponent<RandomActiveObject>();
    std::vector<engine::GameObject*> variants;
    for (int i = 0; i < 3; ++i) {
        variants.push_back(world.CreateGameObject("v", host->transform()));
        r->objects.push_back(variants.back());
    }
    // A host with no variants only has to get through the same frame; nothing else about it is
    // checked.
    engine::GameObject* emptyHost = Make("empty");
    emptyHost->AddComponent<RandomActiveObject>();
    // Index 2 picks the third variant; the other two must be switched off by the same choice.
    engine::Random::InjectInts({2});
    Step(1);
    EXPECT_FALSE(variants[0]->activeSelf());
    EXPECT_FALSE(variants[1]->activeSelf());
    EXPECT_TRUE(variants[2]->activeSelf());
}

}  // namespace
