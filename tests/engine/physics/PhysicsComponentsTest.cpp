/*
 * Runs the physics components the way a game does: objects in a World carry colliders, rigid
 * bodies and character controllers, and the static Physics calls query and step them. The
 * PhysicsComponents fixture gives each test a fresh world and helpers that place boxes. A test
 * then steps that world, or calls Physics::Simulate itself, and reads transforms, velocities, ray
 * hits or the event strings a ContactLog has gathered. The Physics switches and layer pairs are
 * static and outlive a single test, so the fixture or the test puts them back. A transform changed
 * by hand is followed by Physics::SyncTransforms or a world step before a query looks for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Writes every contact callback its object receives as "Kind:otherObjectName".
class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    // Written on enter only, so after an exit it still holds the data of the last contact that
    // began.
    Collision lastCollision;
    void OnTriggerEnter(Collider* other) override { events.push_back("TriggerEnter:" + other->gameObject()->name()); }
    void OnTriggerStay(Collider* other) override { events.push_back("TriggerStay:" + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("TriggerExit:" + other->gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject()->name());
        lastCollision = c;
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.gameObject()->name()); }
    // Matches the whole string, name included, so "TriggerEnter:Ball" does not count the enter of
    // another object. It shows repeats that Sequence folds away.
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // The kinds in order with repeats folded: Enter, Stay, Exit reads "Enter,Stay,Exit".
    std::string Sequence() const {
        // Only neighbouring repeats fold: Enter, Stay, Stay, Exit gives three entries, while Stay
        // of A, Stay of B, Stay of A keeps all three. A second Enter after an Exit therefore still
        // shows. With no events the result is an empty string.
        std::string out, last;
        for (auto& e : events) {
            if (e == last) continue;
            if (!out.empty()) out += ",";
            out += e;
            last = e;
        }
        return out;
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    // Sets both switches before each test, whatever value an earlier one left in them.
    void SetUp() override {
        Physics::autoSimulation = true;
        Physics::queriesHitTriggers = true;
    }
    // GoogleTest runs this even after a failed ASSERT, so a test that turned autoSimulation off
    // cannot leave later tests without a fixed step.
    void TearDown() override { Physics::autoSimulation = true; }

    // Takes full edge lengths, not half extents: size 1 at z = 5 has its near face at 4.5. Layer
    // and position are set before the collider is added, which lets a test cast rays right after
    // this call without SyncTransforms. With no Rigidbody added, the box stays where it is put and
    // works as floor, wall or zone.
    GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f), int layer = 0) {
        GameObject* g = world.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    // One unit thick and centred at y = -0.5, so its top is at y = 0. A box of edge 0.5 resting on
    // it therefore has its centre at 0.25.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // Gives an existing object a body that falls, since gravity stays on unless the test turns it
    // off.
    Rigidbody* Dynamic(GameObject* g, float mass = 1.f) {
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    // GoogleTest builds a new fixture object for each test, so objects and bodies never carry over
    // from one test to the next.
    World world;
};

// Along the z axis the near faces lie at -1 (Around), 4.5 (Near) and 9.5 (Far). Near alone is on
// layer 6, which lets the mask cases single it out.
TEST_F(PhysicsComponents, RaycastCases) {
    GameObject* near = Box("Near", {0, 0, 5}, glm::vec3(1.f), 6);
    Box("Far", {0, 0, 10});
    GameObject* around = Box("Around", {0, 0, 0}, glm::vec3(2.f));
    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        float maxDistance;
        int mask;
        const char* expected;  // object hit, or null
    };
    // Five of the rows start at the origin, the centre of Around, so they also rely on a ray
    // ignoring the box it starts in. The length row stops at 4, half a unit before Near's face. A
    // zero direction must give no hit rather than an error.
    const Case cases[] = {
        {"nearest of two", {0, 0, -5}, {0, 0, 1}, 100.f, Physics::AllLayers, "Around"},
        {"start inside is not hit", {0, 0, 0}, {0, 0, 1}, 100.f, Physics::AllLayers, "Near"},
        {"mask skips the near box", {0, 0, 0}, {0, 0, 1}, 100.f, ~(1 << 6), "Far"},
        {"mask of layer 6 only", {0, 0, 0}, {0, 0, 1}, 100.f, 1 << 6, "Near"},
        {"length stops short", {0, 0, 0}, {0, 0, 1}, 4.f, Physics::AllLayers, nullptr},
        {"zero direction", {0, 0, -5}, {0, 0, 0}, 100.f, Physics::AllLayers, nullptr},
        {"miss to the side", {3, 0, -5}, {0, 0, 1}, 100.f, Physics::AllLayers, nullptr},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected != nullptr) << c.name;
        // The name is read only when a hit was both found and expected; a mismatch has already
        // been reported by the check before.
        if (got && c.expected) {
            EXPECT_EQ(hit.gameObject()->name(), c.expected) << c.name;
        }
    }
    RaycastHit hit;
    // This overload takes neither length nor mask, so the defaults must reach Near, 4.5 away.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_EQ(hit.transform(), near->transform());

    // The hits must come nearest first: from z = -5 the distances are 4, 9.5 and 14.5. The indices
    // used next depend on that order.
    auto all = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100.f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject(), around);
    EXPECT_EQ(all[2].gameObject()->name(), "Far");
    // The "Ignore Raycast" layer is left out by default.
    around->SetLayer(2);
    Physics::SyncTransforms();
    // Around drops out, leaving Near and Far. No mask is passed, so this checks the default one.
    EXPECT_EQ(Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100.f).size(), 2u);
}

// Each change shows up as a new distance. Moved to z = 8, the unit box has its near face at 7.5.
// Scaled by 4 along z, its half depth grows from 0.5 to 2 and the face comes to 6.
TEST_F(PhysicsComponents, RaysSeeObjectsWhereTheyWereMovedAndScaled) {
    GameObject* box = Box("Box", {0, 0, 5});
    box->transform()->SetPosition({0, 0, 8});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    box->transform()->SetLocalScale({1, 1, 4});
    world.Step(0.02f);  // a fixed step syncs by itself
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.f, 1e-4f);
}

// The wall fills z from 0.95 to 1.05. The query box reaches 1.5 along z and touches it; after a
// quarter turn about y the long side lies along x and it reaches only 0.1 along z. Its end at x =
// 1.5 also stays clear of the zone, which starts at 4.5.
TEST_F(PhysicsComponents, OverlapBoxOrientationTriggersAndSwitches) {
    GameObject* wall = Box("Wall", {0, 0, 1}, {4, 2, 0.1f});
    GameObject* zone = Box("Zone", {5, 0, 0});
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    zoneCollider->SetIsTrigger(true);
    glm::quat none(1, 0, 0, 0);
    glm::quat quarter = AngleAxis(90.f, {0, 1, 0});
    // Joins the names in the order returned, so one string comparison checks both which colliders
    // were found and that nothing else was.
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (auto* c : cs) out += c->gameObject()->name() + ";";
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 1.5f}, none)), "Wall;");
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 1.5f}, quarter)), "");
    EXPECT_EQ(names(Physics::OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, Physics::AllLayers, true)), "Zone;");
    EXPECT_EQ(names(Physics::OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, Physics::AllLayers, false)), "");
    // From here on the test steps and syncs nothing: switching the trigger flag, the collider or
    // the whole object must show in the very next query.
    zoneCollider->SetIsTrigger(false);
    EXPECT_EQ(names(Physics::OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, Physics::AllLayers, false)), "Zone;");
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 1.5f}, none)), "");
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    wall->SetActive(false);
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 1.5f}, none)), "");
    wall->SetActive(true);
    // The wall is active again but sits on layer 0, so a mask holding only layer 3 leaves it out.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 1.5f}, none, 1 << 3)), "");
}

TEST_F(PhysicsComponents, BoxFallsOntoFloorAndSettles) {
    Floor();
    GameObject* box = Box("Box", {0, 3, 0}, glm::vec3(0.5f));
    Rigidbody* rb = Dynamic(box);
    world.StepSeconds(3.f, 1.f / 60.f);
    EXPECT_NEAR(box->transform()->position().y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // It rests upright: a box dropped flat does not tip over.
    EXPECT_GT(glm::dot(box->transform()->up(), glm::vec3(0, 1, 0)), 0.99f);
}

// The zone spans y from -1 to 1 and the ball has radius 0.25, so they overlap while the ball's
// centre is between 1.25 and -1.25. Starting at 3, it has to fall in, pass through and leave, and
// each side must log the other's name.
TEST_F(PhysicsComponents, TriggerEnterStayExitReachBothObjects) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Dynamic(ball);
    auto* ballLog = ball->AddComponent<ContactLog>();
    world.StepSeconds(2.f, 1.f / 60.f);
    EXPECT_EQ(zoneLog->Sequence(), "TriggerEnter:Ball,TriggerStay:Ball,TriggerExit:Ball");
    EXPECT_EQ(ballLog->Sequence(), "TriggerEnter:Zone,TriggerStay:Zone,TriggerExit:Zone");
    // Sequence would fold two enters in a row into one, so the counts check separately that enter
    // and exit came exactly once.
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    EXPECT_LT(ball->transform()->position().y, -2.f);  // the trigger did not hold it
}

TEST_F(PhysicsComponents, ABoxAsleepInATriggerStaysInIt) {
    Floor();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 0.5f, 0}, glm::vec3(0.5f));
    Rigidbody* rb = Dynamic(box);
    world.StepSeconds(6.f, 0.02f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(zoneLog->Sequence(), "TriggerEnter:Box,TriggerStay:Box");
    // Drops what was logged while the box settled, so the next count covers just the five frames
    // that follow: one stay for each.
    zoneLog->events.clear();
    world.StepFrames(5, 0.02f);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Box"), 5);
}

TEST_F(PhysicsComponents, DisabledReceiversAndRemovedCollidersGetNoCallbacks) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // Disabling the log concerns this receiver only. The zone's collider stays on, which is why
    // the ball's log still fills.
    zoneLog->SetEnabled(false);
    GameObject* ball = Box("Ball", {0, 0, 0}, glm::vec3(0.2f));
    // Without gravity the ball stays at the centre of the zone, so an exit could come only from
    // the zone being removed.
    Dynamic(ball)->SetUseGravity(false);
    auto* ballLog = ball->AddComponent<ContactLog>();
    world.StepFrames(3, 0.02f);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_EQ(ballLog->Sequence(), "TriggerEnter:Zone,TriggerStay:Zone");
    Destroy(zone);
    world.StepFrames(3, 0.02f);
    // The sequence ends with stay: destroying the zone sends the ball no TriggerExit. Code that
    // counts enters against exits has to allow for that.
    EXPECT_EQ(ballLog->Sequence(), "TriggerEnter:Zone,TriggerStay:Zone");
}

// ContactLog has no handler for collision stay, so a lasting contact shows as a single enter and
// no stay is expected in these sequences.
TEST_F(PhysicsComponents, CollisionEnterAndExitReachBothObjects) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 1, 0}, glm::vec3(0.5f));
    Rigidbody* rb = Dynamic(box);
    auto* boxLog = box->AddComponent<ContactLog>();
    world.StepSeconds(1.f, 0.02f);
    EXPECT_EQ(floorLog->Sequence(), "CollisionEnter:Box");
    EXPECT_EQ(boxLog->Sequence(), "CollisionEnter:Floor");
    EXPECT_GT(boxLog->lastCollision.normal.y, 0.9f);  // from the floor towards the box
    // Each side is told about the other one: the floor's record names the box's body.
    EXPECT_EQ(floorLog->lastCollision.rigidbody, rb);
    rb->SetIsKinematic(true);
    // Lifts the box well clear of the floor. Being kinematic, it is carried there by the steps
    // that follow instead of falling, and the lost contact must give one exit on each side.
    rb->MovePosition({0, 5, 0});
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(boxLog->Sequence(), "CollisionEnter:Floor,CollisionExit:Floor");
    EXPECT_EQ(floorLog->Sequence(), "CollisionEnter:Box,CollisionExit:Box");
}

TEST_F(PhysicsComponents, KinematicSwitchHoldsAndReleasesTheBody) {
    GameObject* box = Box("Box", {0, 10, 0}, glm::vec3(0.5f));
    Rigidbody* rb = Dynamic(box);
    // Kinematic from before the first step, so the height can be compared as good as exactly: no
    // step may have moved the box.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    world.StepSeconds(1.f, 0.02f);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 10.f);
    // Held in the hand: the object follows its transform while kinematic.
    box->transform()->SetPosition({2, 8, 0});
    world.Step(0.02f);
    RaycastHit hit;
    // The ray goes straight up at x = 2, so it finds the box only if the collider followed the
    // transform from x = 0.
    EXPECT_TRUE(Physics::Raycast({2, 0, 0}, {0, 1, 0}, hit));
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    world.StepSeconds(1.f, 0.02f);
    // Starting at 8, the box must drop more than 4 units in one second, which shows that gravity
    // works on it again.
    EXPECT_LT(box->transform()->position().y, 4.f);
    // Released at rest: being carried does not fling it.
    EXPECT_NEAR(box->transform()->position().x, 2.f, 1e-3f);
}

// Automatic stepping is off, so a body moves only in the explicit Simulate calls and the speed
// after exactly one step can be checked.
TEST_F(PhysicsComponents, ForceModes) {
    Physics::autoSimulation = false;
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s with 10 N along X on 2 kg
    };
    // With 10 along x, mass 2 and a step of 0.02 the expected speeds are 0.1, 0.2, 5 and 10. Force
    // and Impulse are divided by the mass, the other two are not; Force and Acceleration also
    // scale with the step length.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    int i = 0;
    for (const auto& c : cases) {
        GameObject* g = Box("Body" + std::to_string(i), {10.f * i, 50, 0}, glm::vec3(0.5f));
        ++i;
        Rigidbody* rb = Dynamic(g, 2.f);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        Physics::Simulate(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        // A continuous force lasts one step only.
        Physics::Simulate(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        Destroy(g);
        // Destroy takes effect at the end of the frame. This step of length zero ends it, and with
        // autoSimulation off it advances no physics.
        world.Step(0.f);
    }
    // An explosion pushes away from its centre and not beyond its radius.
    GameObject* nearBody = Box("NearBody", {1, 50, 0}, glm::vec3(0.5f));
    GameObject* farBody = Box("FarBody", {20, 50, 0}, glm::vec3(0.5f));
    Rigidbody* a = Dynamic(nearBody);
    Rigidbody* b = Dynamic(farBody);
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    a->AddExplosionForce(100.f, {0, 50, 0}, 5.f, 0.f, ForceMode::Impulse);
    b->AddExplosionForce(100.f, {0, 50, 0}, 5.f, 0.f, ForceMode::Impulse);
    Physics::Simulate(0.02f);
    // The push fades linearly with the distance from the centre: at 1 of a radius of 5, 80 of the
    // 100 are left, and mass 1 turns that into a speed of 80. The distance runs to the body's
    // centre; measured to its near face at 0.75 the result would be 85.
    EXPECT_NEAR(a->velocity().x, 100.f * (1.f - 1.f / 5.f), 1e-2f);
    // At 20 units this body is far outside the radius, so its speed must be exactly zero, not
    // merely small.
    EXPECT_EQ(glm::length(b->velocity()), 0.f);
}

TEST_F(PhysicsComponents, ScriptedSteppingReplacesTheFixedStep) {
    Floor();
    GameObject* box = Box("Box", {0, 5, 0}, glm::vec3(0.5f));
    Dynamic(box);
    Physics::autoSimulation = false;
    // The world still runs its frames for a second, yet the box must not fall, because the fixed
    // step leaves physics alone.
    world.StepSeconds(1.f, 0.02f);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 5.f);
    // Thirty steps of 0.02 make 0.6 seconds of falling, driven by hand. The new height must be in
    // the transform without a world step in between.
    for (int i = 0; i < 30; ++i) Physics::Simulate(0.02f);
    float afterScripted = box->transform()->position().y;
    EXPECT_LT(afterScripted, 5.f);
    Physics::autoSimulation = true;
    world.StepSeconds(2.f, 0.02f);
    EXPECT_NEAR(box->transform()->position().y, 0.25f, 0.02f);
}

// The wall's near face is at z = 1.9 and the expected limit subtracts another 0.5 for the body's
// radius, so the centre stops near 1.4.
TEST_F(PhysicsComponents, CharacterControllerSlidesAlongAWall) {
    Floor();
    Box("Wall", {0, 1, 2}, {20, 2, 0.2f});
    GameObject* player = world.CreateGameObject("Player");
    player->transform()->SetPosition({0, 0.01f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    // Walk diagonally into the wall: the body slides along it instead of stopping.
    for (int i = 0; i < 60; ++i) {
        world.Step(1.f / 60.f);
        // SimpleMove takes a velocity: 60 calls of 1/60 second at 2 per second add up to 2 units
        // along x. Along z the walk would get as far, but the wall ends it near 1.4.
        cc->SimpleMove(glm::vec3(2, 0, 2));
    }
    glm::vec3 p = player->transform()->position();
    EXPECT_GT(p.x, 1.9f);  // all of the sideways part of the walk survives the wall
    EXPECT_LT(p.z, 2.f - 0.1f - 0.5f + 0.01f);
    EXPECT_GT(p.z, 1.f);
    EXPECT_TRUE(cc->isGrounded());
    // The capsule's centre is set 1 above the object, so the object's own position is at its feet
    // and ends at floor height.
    EXPECT_NEAR(p.y, 0.f, 0.05f);
    // Move takes a displacement, not a speed. This one is pressed straight into the wall and must
    // report a contact at the sides.
    CollisionFlags flags = cc->Move({0, 0, 1});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    // Touching the wall does not hold it: stepping back works at once.
    float touching = player->transform()->position().z;
    cc->Move({0, 0, -0.5f});
    EXPECT_NEAR(player->transform()->position().z, touching - 0.5f, 1e-3f);
    // Set directly, it stays where it was put.
    player->transform()->SetPosition({0, 0, -5});
    cc->Move({0, 0, -1});
    EXPECT_NEAR(player->transform()->position().z, -6.f, 1e-3f);
}

TEST_F(PhysicsComponents, TriggersSeeTheCharacterController) {
    GameObject* zone = Box("Zone", {0, 1, 3}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* player = world.CreateGameObject("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    for (int i = 0; i < 40; ++i) {
        cc->Move({0, 0, 0.25f});
        world.Step(0.02f);
    }
    EXPECT_EQ(zoneLog->Sequence(), "TriggerEnter:Player,TriggerStay:Player,TriggerExit:Player");
}

// A collider with an unusable size is left out of the physics world and logged once. It comes back
// as soon as a valid size is set, as the ray along z shows each time.
TEST_F(PhysicsComponents, BadSizesAreLoggedAndIgnored) {
    LogCapture log;
    GameObject* flat = world.CreateGameObject("Flat");
    flat->transform()->SetPosition({0, 0, 5});
    auto* box = flat->AddComponent<BoxCollider>();
    box->SetSize({0, 1, 1});
    EXPECT_EQ(log.Count("BoxCollider on \"/Flat\""), 1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetCenter({0, 0, 0.1f});  // still bad: not said again
    EXPECT_EQ(log.Count("BoxCollider on \"/Flat\""), 1);
    box->SetSize({1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
    };
    const Case cases[] = {
        {"negative box", [](GameObject* g) { g->AddComponent<BoxCollider>()->SetSize({1, -1, 1}); }},
        {"zero sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.f); }},
        {"negative capsule", [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetHeight(-2.f); }},
        {"capsule axis", [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetDirection(5); }},
    };
    for (const auto& c : cases) {
        // Empties the log, so the message has to come from this case and not from an earlier one.
        log.Clear();
        GameObject* g = world.CreateGameObject("Bad");
        g->transform()->SetPosition({20, 0, 0});
        c.add(g);
        EXPECT_TRUE(log.Contains("the collider is ignored")) << c.name;
        EXPECT_FALSE(Physics::Raycast({20, 0, -5}, {0, 0, 1})) << c.name;
        // Removed at once, because the next case puts its object at the same place and its ray
        // must find nothing there.
        DestroyImmediate(g);
    }
    // An object shrunk to nothing at run time drops out of the world quietly and comes back.
    log.Clear();
    GameObject* shrinking = Box("Shrinking", {20, 0, 0});
    shrinking->transform()->SetLocalScale({0, 0, 0});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({20, 0, -5}, {0, 0, 1}));
    shrinking->transform()->SetLocalScale({1, 1, 1});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}));
    // Counts everything logged since the last Clear: a zero scale hides the collider without a
    // message, unlike a zero size.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PhysicsComponents, DestroyedAndDisabledObjectsLeaveThePhysicsWorld) {
    GameObject* box = Box("Box", {0, 0, 5});
    GameObject* body = Box("Body", {3, 0, 5});
    Dynamic(body)->SetUseGravity(false);
    auto& sys = world.GetSystem<PhysicsSystem>();
    // Taken as the baseline while both objects exist. Box has no Rigidbody but its static collider
    // counts as a body, so destroying it lowers the number by one.
    int bodies = sys.world().BodyCount();
    Destroy(box);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // until the end of the frame
    world.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(sys.world().BodyCount(), bodies - 1);
    // Switching the object off or on must reach the queries at once, with no step between, unlike
    // Destroy, which waits for the frame to end.
    body->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    body->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    // Removing the rigid body leaves the collider as a static one.
    DestroyImmediate(body->GetComponent<Rigidbody>());
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    DestroyImmediate(body);
    // Both totals must return to zero, so neither the removed Rigidbody nor the static collider
    // that took over leaves anything behind.
    EXPECT_EQ(sys.world().BodyCount(), 0);
    EXPECT_EQ(sys.ColliderCount(), 0);
}

// The crate has no collider of its own and rests on its children. The bottom plate sits 0.5 below
// it and is 0.2 thick, so its underside is 0.6 below the crate, and that is the height where it
// settles.
TEST_F(PhysicsComponents, RigidbodyCarriesItsChildColliders) {
    Floor();
    GameObject* crate = world.CreateGameObject("Crate");
    crate->transform()->SetPosition({0, 2, 0});
    Dynamic(crate);
    GameObject* lid = Box("Lid", {0, 0, 0}, {1, 0.2f, 1});
    lid->transform()->SetParent(crate->transform(), false);
    lid->transform()->SetLocalPosition({0, 0.5f, 0});
    GameObject* bottom = Box("Bottom", {0, 0, 0}, {1, 0.2f, 1});
    bottom->transform()->SetParent(crate->transform(), false);
    bottom->transform()->SetLocalPosition({0, -0.5f, 0});
    // Re-register after parenting, as a prefab load would build it.
    lid->GetComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
    bottom->GetComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
    world.StepSeconds(3.f, 0.02f);
    EXPECT_NEAR(crate->transform()->position().y, 0.6f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // A hit names two objects: the child whose collider was struck, and the body higher up that
    // carries it.
    EXPECT_EQ(hit.gameObject(), lid);
    EXPECT_EQ(hit.rigidbody(), crate->GetComponent<Rigidbody>());
}

// A collider's contacts reach its rigid body's object too, also when the body is added, moved or
// removed after the first contacts (the collider keeps its answer to attachedRigidbody only until
// the hierarchy changes); components without the callbacks are passed over.
TEST_F(PhysicsComponents, ContactsFollowTheRigidbodyAsItIsAddedMovedAndRemoved) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* cart = world.CreateGameObject("Cart");
    GameObject* basket = Box("Basket", {0, 0, 0}, glm::vec3(0.5f));
    basket->transform()->SetParent(cart->transform(), false);
    auto* cartLog = cart->AddComponent<ContactLog>();
    auto* basketCollider = basket->GetComponent<BoxCollider>();
    // No parent has a body yet. Asking now also makes the collider settle on an answer, which the
    // Rigidbody added next must replace.
    EXPECT_EQ(basketCollider->attachedRigidbody(), nullptr);
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    basketCollider->SetSize(glm::vec3(0.5f));  // joins the body, as a prefab load builds it
    EXPECT_EQ(basketCollider->attachedRigidbody(), rb);
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(cartLog->Sequence(), "TriggerEnter:Zone,TriggerStay:Zone") << "told on the body's object";

    // Another cart takes the basket: the first hears no more.
    GameObject* other = world.CreateGameObject("OtherCart");
    auto* otherRb = other->AddComponent<Rigidbody>();
    otherRb->SetIsKinematic(true);
    auto* otherLog = other->AddComponent<ContactLog>();
    basket->transform()->SetParent(other->transform(), false);
    // The new parent's body is reported right after reparenting, before the collider is set up
    // again.
    EXPECT_EQ(basketCollider->attachedRigidbody(), otherRb);
    cartLog->events.clear();
    basketCollider->SetSize(glm::vec3(0.5f));
    world.StepFrames(3, 0.02f);
    // The first cart gets nothing at all here, not even an exit for the contact it had been told
    // about.
    EXPECT_TRUE(cartLog->events.empty());
    EXPECT_NE(otherLog->Count("TriggerStay:Zone"), 0);

    world.DestroyImmediate(otherRb);
    // The basket is still a child of the other cart, but with the body gone there is none left to
    // report.
    EXPECT_EQ(basketCollider->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsComponents, IgnoredLayerPairsPassThrough) {
    Physics::IgnoreLayerCollision(8, 9);
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    GameObject* box = Box("Box", {0, 1, 0}, glm::vec3(0.5f), 9);
    Dynamic(box);
    world.StepSeconds(1.f, 0.02f);
    EXPECT_LT(box->transform()->position().y, -1.f);
    // Switches the pair back on, since the setting would outlive this test. EXPECT does not end
    // the test on failure, so this line is reached even if the box was held up.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

}  // namespace
