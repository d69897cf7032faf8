/*
 * Checks the player's body as a whole: walking, looking, the leash to a point, scripted moves,
 * head bob and the tools in its hand. Input is set on the devices and the scene is stepped for a
 * known time, so expected distances and angles follow from speed times time. The player starts out
 * facing +z, which makes forward movement readable as a change in z until a test turns the body.
 * Later steps in a test start from where the earlier ones left the player, so positions are taken
 * afresh before each measurement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Tween.h"
#include "engine/render/LineRenderer.h"
#include "game/player/FuelingPistolTool.h"
#include "game/station/FuelType.h"
#include "engine/render/ParticleEmitter.h"
#include "game/player/SprayTool.h"
#include "game/player/WashingGunTool.h"
#include "game/player/WrenchTool.h"
#include "game/player/PlayerScene.h"

namespace {

using Body = PlayerScene;

// Euler angles come back as 0 to 360, so an upward look of 60 degrees reads as 300. This maps it
// to -60, which lets it be compared with the negative upper limit.
float Pitch(engine::Transform* t) {
    float x = t->eulerAngles().x;
    return x > 180.f ? x - 360.f : x;
}

TEST_F(Body, WKeyWalksForwardOnTheFloor) {
    const glm::vec3 start = player().transform()->position();
    devices().keyboard().SetKey(engine::Key::W, true);
    scene.StepSeconds(1.f);
    devices().keyboard().SetKey(engine::Key::W, false);
    Frame();
    const glm::vec3 moved = player().transform()->position() - start;
    // One second of walking covers the base speed in metres; the tolerance leaves room for
    // starting up and for the physics steps.
    EXPECT_NEAR(moved.z, player()._playerBaseSpeed, 0.3f);
    EXPECT_NEAR(moved.x, 0.f, 0.05f);
}

TEST_F(Body, LookingUpStopsAtThePitchLimitAndTheBodyOnlyTurnsAroundUp) {
    auto& mouse = devices().mouse();
    // At 0.15 degrees a pixel this asks for 9 degrees a frame, 1080 in all, far more than the
    // limit. The camera must stop there without turning over, and the body must not tilt with it.
    for (int i = 0; i < 120; ++i) {
        mouse.MoveCaptured({0.f, 60.f});
        Frame();
    }
    EXPECT_NEAR(Pitch(player().CameraTransform()), -player()._yLookMaxAngle, 0.01f);
    EXPECT_NEAR(Pitch(player().transform()), 0.f, 0.01f);
    for (int i = 0; i < 10; ++i) {
        mouse.MoveCaptured({40.f, 0.f});
        Frame();
    }
    const float yaw = player().transform()->eulerAngles().y;
    // 40 px a frame at 0.075 per px and 120 deg/s: 6 deg a second of input per frame.
    EXPECT_NEAR(yaw, 10 * 40.f * 0.075f * 120.f / 60.f, 0.5f);
    EXPECT_NEAR(Pitch(player().transform()), 0.f, 0.01f);
}

// The same hand movement of the mouse turns the view by the same angle whatever the frame rate:
// 240 px to the right, spread over 30, 60 or 120 frames a second for a quarter of a second.
TEST_F(Body, TheMouseTurnsByItsMovementAtAnyFrameRate) {
    auto& mouse = devices().mouse();
    float turned[3] = {};
    const int rates[3] = {30, 60, 120};
    for (int i = 0; i < 3; ++i) {
        const float before = player().transform()->eulerAngles().y;
        // The division drops the remainder, so 30 frames a second gives 7 steps, 60 gives 15 and
        // 120 gives 30. The 240 px are divided by that same count, so the total movement stays
        // equal even though the 7 steps last a little less than a quarter second.
        const int frames = rates[i] / 4;
        for (int f = 0; f < frames; ++f) {
            mouse.MoveCaptured({240.f / static_cast<float>(frames), 0.f});
            scene.world.StepFrames(1, 1.f / static_cast<float>(rates[i]));
        }
        scene.world.StepFrames(1, 1.f / static_cast<float>(rates[i]));  // no movement: no turn
        // The yaw adds up over the three rates to about 108 degrees, well below 360, so the plain
        // difference does not wrap around.
        turned[i] = player().transform()->eulerAngles().y - before;
    }
    // 0.075 degrees per pixel and second of 120 deg/s at 60 frames: 0.15 degrees a pixel.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], 240.f * 0.15f, 0.5f) << rates[i] << " frames a second";
}

TEST_F(Body, AGamepadLooksWithTheLeftStickAndWalksWithTheRightOne) {
    auto& pad = devices().gamepad();
    pad.SetLeftStick({1.f, 0.f});
    Frame(30);
    pad.SetLeftStick({0.f, 0.f});
    EXPECT_NEAR(player().transform()->eulerAngles().y, 60.f, 2.f);  // half a second at 120 deg/s
    // The body has turned by about 60 degrees here, so forward is no longer +z, and the check uses
    // the distance covered instead of one axis.
    const glm::vec3 start = player().transform()->position();
    pad.SetRightStick({0.f, 1.f});
    Frame(30);
    pad.SetRightStick({0.f, 0.f});
    Frame();
    EXPECT_GT(glm::distance(player().transform()->position(), start), 1.f);
}

TEST_F(Body, TheLeashUndoesStepsAwayButLetsThePlayerComeBack) {
    // Offsets are taken from the player's position at the start of each case, and the player walks
    // towards +z. With the point 3.4 m behind and a leash of 3.5 m, 0.1 m is left to walk, hence
    // the limit of 0.15. In the second case the point is 8 m ahead on the ground, so the player is
    // outside, but every step brings it nearer and is kept. In the third the point is 8 m behind
    // and every step is undone.
    struct Case {
        const char* what;
        glm::vec3 offset;  // of the leash point from the player
        float distance;
        bool mayWalkForward;
    } cases[] = {
        {"inside, walking away stops at the edge", {0, 0, -3.4f}, 3.5f, false},
        {"outside, walking towards the point", {0, 5, 8.f}, 3.5f, true},  // height does not count
        {"outside, walking away", {0, 0, -8.f}, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* point = engine::GameObject::Create("Pump");
        point->transform()->SetPosition(player().transform()->position() + c.offset);
        player().SetRequiredPointDistance(point->transform(), c.distance);
        const glm::vec3 start = player().transform()->position();
        devices().keyboard().SetKey(engine::Key::W, true);
        Frame(20);
        devices().keyboard().SetKey(engine::Key::W, false);
        Frame();
        const float walked = player().transform()->position().z - start.z;
        if (c.mayWalkForward) EXPECT_GT(walked, 0.5f);
        else EXPECT_LT(walked, 0.15f);
        // The leash is taken off before the point is destroyed, so the player is not tied to an
        // object that is gone.
        player().ClearRequiredPoint();
        engine::Destroy(point);
        Frame();
    }
    EXPECT_TRUE(player().CheckIfCurrentPositionIsAllowed({100, 0, 100}));
}

TEST_F(Body, AScriptedMoveLastsByDistanceOrByTurn) {
    // A move lasts as long as the slower of its two parts, at 3 m/s and 180 degrees a second. Six
    // metres take 2 s and the 90 degree turn 0.5 s, giving 2 s and not 2.5. A half turn on the
    // spot takes 1 s, and 1.5 m without a turn 0.5 s.
    struct Case {
        glm::vec3 offset;
        float yaw;
        float seconds;
    } cases[] = {{{0, 0, 6}, 90.f, 2.f}, {{0, 0, 0}, 180.f, 1.f}, {{1.5f, 0, 0}, 0.f, 0.5f}};
    for (const Case& c : cases) {
        auto* spot = engine::GameObject::Create("Spot");
        spot->transform()->SetPosition(player().transform()->position() + c.offset);
        spot->transform()->SetEulerAngles({0, c.yaw, 0});
        // The turn is measured from the player's current rotation, so it is put back to yaw 0 for
        // every case.
        player().transform()->SetRotation(glm::quat(1, 0, 0, 0));
        EXPECT_NEAR(player().MoveDuration(spot->transform()), c.seconds, 1e-3f);
        engine::Destroy(spot);
    }
    auto* till = engine::GameObject::Create("Till spot");
    till->transform()->SetPosition(player().transform()->position() + glm::vec3(3, 0, 0));
    player().MoveTo(till->transform());
    // Three metres take 1 s; the extra 0.1 s makes sure the move has ended.
    scene.StepSeconds(1.1f);
    EXPECT_LT(glm::distance(player().transform()->position(), till->transform()->position()), 1e-3f);
}

TEST_F(Body, WalkingWithHalfInputRollsTheHeadHalfAsFarAlternatingSides) {
    auto& pad = devices().gamepad();
    engine::Transform* head = player()._playerHeadTransform;
    pad.SetRightStick({0.f, 0.5f});
    float first = 0.f, second = 0.f;
    // The head reaches its greatest roll a quarter into the bob and the opposite one at three
    // quarters, so the second sample comes two quarters after the first. Samples at half or full
    // time would fall near the upright position and show nothing.
    const float quarter = player()._headBobDurationTime * 0.25f;
    scene.StepSeconds(quarter);
    first = head->localEulerAngles().z;
    scene.StepSeconds(quarter * 2.f);
    second = head->localEulerAngles().z;
    pad.SetRightStick({0.f, 0.f});
    auto signedAngle = [](float a) { return a > 180.f ? a - 360.f : a; };
    EXPECT_NEAR(std::fabs(signedAngle(first)), player()._headBobTargetRotationZ * 0.5f, 0.15f);
    // A negative product means that the two rolls lean to different sides.
    EXPECT_LT(signedAngle(first) * signedAngle(second), 0.f);
}

TEST_F(Body, ToolsShowOnlyWhenTheHandHasThem) {
    player().ShowTool<SprayTool>();
    ASSERT_NE(player().CurrentTool(), nullptr);
    EXPECT_TRUE(player().CurrentTool()->gameObject()->activeSelf());
    player().HideCurrentTool();
    EXPECT_EQ(player().CurrentTool(), nullptr);
    player().ShowFuelPistol(nullptr, nullptr);  // a fuel no pistol takes
    EXPECT_EQ(player().CurrentTool(), nullptr);

    // One pistol per fuel: the one for the pump's fuel shows, its hose drawn to the pump.
    std::vector<FuelingPistolTool*> pistols;
    for (auto& t : player().tools)
        if (auto* p = dynamic_cast<FuelingPistolTool*>(t.Get())) pistols.push_back(p);
    ASSERT_GE(pistols.size(), 2u);
    // The second pistol is used on purpose: a search that simply took the first one would pass
    // with the first pistol's fuel.
    FuelType* second = pistols[1]->acceptableFuelTypes.at(0);
    auto* pump = engine::GameObject::Create("Pump nozzle");
    pump->transform()->SetPosition(Ahead(3));
    player().ShowFuelPistol(pump->transform(), second);
    EXPECT_EQ(player().CurrentTool(), pistols[1]);
    // The hose follows the pump when a frame is stepped, so its last point is compared after this
    // one.
    Frame();
    ASSERT_TRUE(pistols[1]->lineRenderer);
    EXPECT_TRUE(pistols[1]->lineRenderer->IsEnabled());
    EXPECT_LT(glm::distance(pistols[1]->lineRenderer->positions().back(), pump->transform()->position()), 1e-4f);
    player().HideCurrentTool();

    player().ShowTool<WrenchTool>();
    auto* wrench = dynamic_cast<WrenchTool*>(player().CurrentTool());
    ASSERT_NE(wrench, nullptr);
    player().StartToolUse();
    scene.StepSeconds(0.1f);
    EXPECT_TRUE(engine::tween::IsTweening(wrench->pivot.Get()));
    player().StopToolUse();
    // Stopping has to end the swing and put the pivot back at once, with no frame in between, or
    // the wrench would be left at the angle it had reached.
    EXPECT_FALSE(engine::tween::IsTweening(wrench->pivot.Get()));
    EXPECT_EQ(wrench->pivot->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(Body, TheWashingGunCountsHitsOnlyOnTheWashedCarAndSpraysItsOwnBay) {
    auto* gunObject = engine::GameObject::Create("Gun");
    auto* gun = gunObject->AddComponent<WashingGunTool>();
    gun->particles = gunObject->AddComponent<engine::ParticleEmitter>();
    gun->camera = player().CameraTransform()->gameObject()->GetComponent<engine::Camera>();
    auto* bay = engine::GameObject::Create("Bay particles")->AddComponent<engine::ParticleEmitter>();
    auto* otherBay = engine::GameObject::Create("Other bay")->AddComponent<engine::ParticleEmitter>();
    auto makeCar = [&](const char* name, glm::vec3 at) {
        auto* car = engine::GameObject::Create(name);
        car->transform()->SetPosition(at);
        auto* body = engine::GameObject::Create("Body", car->transform());
        // The collider sits on a child, not on the car itself, so a hit on the body has to be
        // traced back to the car given to BeginWashing.
        body->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.2f});
        return car;
    };
    auto* washed = makeCar("Washed car", Ahead(1.5f));
    auto* other = makeCar("Other car", Ahead(1.5f) + glm::vec3(0, 0, -0.5f));  // nearer, in front
    int hits = 0;
    gun->OnWashingHit.Subscribe([&] { ++hits; });
    Frame();
    for (engine::ParticleEmitter* e : {gun->particles.Get(), bay, otherBay}) e->Stop();  // they play on start
    gun->BeginWashing(washed, bay);
    LookAt(Ahead(10));
    Frame();
    const glm::vec2 right(engine::Camera::screenWidth() * 0.8f, 300.f);
    MouseDown(right);
    Frame(5);
    EXPECT_EQ(hits, 0);  // the other car is in the way
    // The mouse stays down while the blocking car goes, so hits must begin without a new press.
    engine::Destroy(other);
    Frame(5);
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(gun->particlesActive);
    EXPECT_TRUE(bay->isEmitting());
    EXPECT_FALSE(otherBay->isEmitting());
    MouseUp();
    hits = 0;
    // The same press at 0.2 of the width belongs to walking and must not start the gun, though
    // washing is still on.
    MouseDown({engine::Camera::screenWidth() * 0.2f, 300.f});  // the walking stick's third
    Frame(20);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(gun->particlesActive);
    EXPECT_FALSE(bay->isEmitting());
    MouseUp();
    gun->EndWashing();
}

}  // namespace
