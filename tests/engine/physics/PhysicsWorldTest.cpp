/*
 * Tests PhysicsWorld directly, with integer body ids and plain descriptions instead of game
 * objects. Each test makes its own world, fills it through Box and AddBody, and then casts rays,
 * tests overlaps or steps it by hand and reads poses, velocities and contacts. Hits are recognised
 * by the user pointer given to a shape, so a test can tell which shape of which body was found. A
 * pose is read again with GetPose after stepping, because the caller holds only the id.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::PhysicsBodyDesc;
using engine::PhysicsBodyType;
using engine::PhysicsShape;
using engine::PhysicsShapeKind;
using engine::PhysicsWorld;

// Only the addresses matter: each serves as a distinct user pointer, and the values are never
// read.
int tagA = 0, tagB = 0, tagC = 0;

// Takes half extents, so 0.25 describes a cube of edge 0.5. The centre is an offset from the
// body's position, which is how compound bodies place their parts.
PhysicsShape Box(glm::vec3 half, void* user, int layer = 0, glm::vec3 center = glm::vec3(0.f)) {
    PhysicsShape s;
    s.kind = PhysicsShapeKind::Box;
    s.halfExtents = half;
    s.user = user;
    s.layer = layer;
    s.center = center;
    return s;
}

// The trigger flag belongs to the whole body, not to one shape. Returns the id that later calls
// need to step back to this body.
int AddBody(PhysicsWorld& w, PhysicsBodyType type, glm::vec3 pos, std::vector<PhysicsShape> shapes, bool trigger = false,
            glm::quat rot = glm::quat(1, 0, 0, 0)) {
    PhysicsBodyDesc d;
    d.type = type;
    d.position = pos;
    d.rotation = rot;
    d.trigger = trigger;
    d.shapes = std::move(shapes);
    return w.CreateBody(d);
}

TEST(PhysicsWorld, RayHitsNearestAndReportsPointNormalDistance) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, 0, 5}, {Box({0.5f, 0.5f, 0.5f}, &tagA)});
    AddBody(w, PhysicsBodyType::Static, {0, 0, 10}, {Box({0.5f, 0.5f, 0.5f}, &tagB)});
    // The near box is centred at 5 with half depth 0.5, so the ray meets its face at 4.5, with the
    // normal pointing back at the origin.
    auto hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 100.f, 0xFFFFFFFFu, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagA);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    auto all = w.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, 0xFFFFFFFFu, true);
    ASSERT_EQ(all.size(), 2u);
    // The hits come sorted by distance, so the box at 10 is second.
    EXPECT_EQ(all[1].user, &tagB);
}

// The box of tagC surrounds the origin, so rays from there must ignore it and find tagA on layer
// 3, or nothing. The length of 4 ends half a unit before tagA's face.
TEST(PhysicsWorld, RayEdgeCases) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, 0, 5}, {Box({0.5f, 0.5f, 0.5f}, &tagA, 3)});
    AddBody(w, PhysicsBodyType::Static, {0, 0, 0}, {Box({1.f, 1.f, 1.f}, &tagC)});
    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        float maxDistance;
        std::uint32_t mask;
        void* expected;
    };
    const Case cases[] = {
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100.f, 0xFFFFFFFFu, nullptr},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.f, 0xFFFFFFFFu, nullptr},
        {"masked out", {0, 0, 0}, {0, 0, 1}, 100.f, ~(1u << 3), nullptr},
        {"mask on layer", {0, 0, 0}, {0, 0, 1}, 100.f, 1u << 3, &tagA},
        {"start inside a box passes through it", {0, 0, 0}, {0, 0, 1}, 100.f, 0xFFFFFFFFu, &tagA},
        {"unnormalised direction", {0, 0, -3}, {0, 0, 7}, 100.f, 0xFFFFFFFFu, &tagC},
        {"pointing away", {0, 0, -3}, {0, 0, -1}, 100.f, 0xFFFFFFFFu, nullptr},
    };
    for (const auto& c : cases) {
        auto hit = w.Raycast(c.origin, c.dir, c.maxDistance, c.mask, true);
        // No hit is turned into a null pointer, which lets one comparison cover rows that expect a
        // hit and rows that expect none.
        EXPECT_EQ(hit ? hit->user : nullptr, c.expected) << c.name;
    }
}

// Both boxes belong to one body, 2 units to either side of its position. Queries must return the
// user pointer of the part that was touched, not one for the body. The world is never stepped, so
// the dynamic body stays put.
TEST(PhysicsWorld, CompoundChildIdentifiedByRayAndOverlap) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Dynamic, {0, 0, 0},
            {Box({0.5f, 0.5f, 0.5f}, &tagA, 0, {-2, 0, 0}), Box({0.5f, 0.5f, 0.5f}, &tagB, 0, {2, 0, 0})});
    auto hit = w.Raycast({2, 0, -5}, {0, 0, 1}, 100.f, 0xFFFFFFFFu, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagB);
    auto found = w.OverlapBox({-2, 0, 0}, {0.2f, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0), 0xFFFFFFFFu, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &tagA);
}

TEST(PhysicsWorld, OverlapBoxHonoursOrientationTriggersAndMask) {
    PhysicsWorld w;
    // A thin wall along X at z = 1.
    AddBody(w, PhysicsBodyType::Static, {0, 0, 1.f}, {Box({2.f, 1.f, 0.05f}, &tagA, 0)});
    AddBody(w, PhysicsBodyType::Static, {5, 0, 0}, {Box({0.5f, 0.5f, 0.5f}, &tagB, 4)}, true);
    // A long box along Z reaches the wall only when not turned.
    glm::vec3 half(0.1f, 0.1f, 1.5f);
    glm::quat none(1, 0, 0, 0);
    // The quarter turn about y lays the long side along x. The query then reaches only 0.1 towards
    // a wall that starts at z = 0.95.
    glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    EXPECT_EQ(w.OverlapBox({0, 0, 0}, half, none, ~0u, true).size(), 1u);
    EXPECT_TRUE(w.OverlapBox({0, 0, 0}, half, quarter, ~0u, true).empty());
    EXPECT_EQ(w.OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, ~0u, true).size(), 1u);
    EXPECT_TRUE(w.OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, ~0u, false).empty());
    EXPECT_TRUE(w.OverlapBox({5, 0, 0}, {0.2f, 0.2f, 0.2f}, none, ~(1u << 4), true).empty());
    EXPECT_TRUE(w.OverlapBox({0, 0, 0}, {0, 0, 0}, none, ~0u, true).empty());
}

TEST(PhysicsWorld, BoxFallsAndSettlesOnFloor) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, -0.5f, 0}, {Box({10.f, 0.5f, 10.f}, &tagA)});
    int box = AddBody(w, PhysicsBodyType::Dynamic, {0, 3.f, 0}, {Box({0.25f, 0.25f, 0.25f}, &tagB)});
    for (int i = 0; i < 300; ++i) w.Step(0.02f);
    glm::vec3 p;
    glm::quat q;
    w.GetPose(box, p, q);
    EXPECT_NEAR(p.y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(w.GetLinearVelocity(box)), 0.05f);
    // The pair must still be listed once the box has come to rest; a contact does not vanish
    // because nothing moves any more.
    ASSERT_FALSE(w.Contacts().empty());
    EXPECT_FALSE(w.Contacts()[0].trigger);
}

// More touching pairs than the world keeps pooled (each box on the floor is one): the ones past
// the pool are made and freed on their own and behave the same.
TEST(PhysicsWorld, BoxesBeyondThePooledContactsSettleAndLeave) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, -0.5f, 0}, {Box({40.f, 0.5f, 40.f}, &tagA)});
    // Sized in full before any address is taken, because growing the vector later would move the
    // elements and leave the shapes with dangling user pointers.
    std::vector<int> boxes, tags(225);  // a tag each: contacts are reported per pair of shapes' owners
    // The boxes stand 2 apart and are 0.5 wide, so they never touch each other: each makes its own
    // contact with the floor, 225 in all. The index boxes.size() is read before push_back adds the
    // id, so each box gets the tag of its own number.
    for (int x = 0; x < 15; ++x)
        for (int z = 0; z < 15; ++z)
            boxes.push_back(AddBody(w, PhysicsBodyType::Dynamic, {x * 2.f - 14.f, 1.f, z * 2.f - 14.f},
                                    {Box({0.25f, 0.25f, 0.25f}, &tags[boxes.size()])}));
    for (int i = 0; i < 200; ++i) w.Step(0.02f);
    for (int id : boxes) {
        glm::vec3 p;
        glm::quat q;
        w.GetPose(id, p, q);
        EXPECT_NEAR(p.y, 0.25f, 0.02f) << "box " << id;
    }
    EXPECT_GE(w.Contacts().size(), boxes.size());
    // Taking the boxes away again frees their contacts, pooled or not; new ones still land.
    for (std::size_t i = 0; i < boxes.size(); i += 2) w.DestroyBody(boxes[i]);
    // Lands beside the middle of the grid. The box that stood there, number 112, is among those
    // removed, so the newcomer meets only the floor.
    int late = AddBody(w, PhysicsBodyType::Dynamic, {0.5f, 2.f, 0.5f}, {Box({0.25f, 0.25f, 0.25f}, &tagC)});
    for (int i = 0; i < 200; ++i) w.Step(0.02f);
    glm::vec3 p;
    glm::quat q;
    w.GetPose(late, p, q);
    EXPECT_NEAR(p.y, 0.25f, 0.02f);
    // Half of 225 rounds down to 112, the boxes left over; the late one comes on top of that.
    EXPECT_GE(w.Contacts().size(), boxes.size() / 2);
}

TEST(PhysicsWorld, LayerMatrixLetsBodiesPassThrough) {
    PhysicsWorld w;
    // The pair is switched off before the bodies exist. The box on layer 2 must then drop through
    // the floor on layer 1, whose underside is at -1.
    w.SetLayerCollision(1, 2, false);
    AddBody(w, PhysicsBodyType::Static, {0, -0.5f, 0}, {Box({10.f, 0.5f, 10.f}, &tagA, 1)});
    int box = AddBody(w, PhysicsBodyType::Dynamic, {0, 1.f, 0}, {Box({0.25f, 0.25f, 0.25f}, &tagB, 2)});
    for (int i = 0; i < 100; ++i) w.Step(0.02f);
    glm::vec3 p;
    glm::quat q;
    w.GetPose(box, p, q);
    EXPECT_LT(p.y, -5.f);
}

TEST(PhysicsWorld, TriggerReportsOverlapWithoutPushing) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, 0, 0}, {Box({1.f, 1.f, 1.f}, &tagA)}, true);
    int box = AddBody(w, PhysicsBodyType::Dynamic, {0, 3.f, 0}, {Box({0.25f, 0.25f, 0.25f}, &tagB)});
    bool sawTrigger = false;
    for (int i = 0; i < 60; ++i) {
        w.Step(0.02f);
        // Collected over all the steps, since the box only passes through and a single look at the
        // end could come after the overlap is over.
        for (auto& c : w.Contacts()) sawTrigger |= c.trigger;
    }
    glm::vec3 p;
    glm::quat q;
    w.GetPose(box, p, q);
    EXPECT_TRUE(sawTrigger);
    EXPECT_LT(p.y, -1.f);
}

TEST(PhysicsWorld, KinematicSwitchStopsAndResumesFalling) {
    PhysicsWorld w;
    int box = AddBody(w, PhysicsBodyType::Dynamic, {0, 10.f, 0}, {Box({0.25f, 0.25f, 0.25f}, &tagB)});
    // Changes the type of a body that already exists. For 50 steps its height may not change at
    // all; back as dynamic, it must drop more than 4 units in the same number of steps.
    w.SetType(box, PhysicsBodyType::Kinematic);
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    glm::vec3 p;
    glm::quat q;
    w.GetPose(box, p, q);
    EXPECT_FLOAT_EQ(p.y, 10.f);
    w.SetType(box, PhysicsBodyType::Dynamic);
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    w.GetPose(box, p, q);
    EXPECT_LT(p.y, 6.f);
}

TEST(PhysicsWorld, CapsuleSweepStopsAtWall) {
    PhysicsWorld w;
    AddBody(w, PhysicsBodyType::Static, {0, 1, 3}, {Box({5.f, 1.f, 0.1f}, &tagA)});
    auto hit = w.SweepCapsule(0.5f, 2.f, {0, 1, 0}, {0, 1, 6}, ~0u, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagA);
    // The wall's near face is at 2.9 and the capsule's radius is 0.5, so its centre stops at 2.4.
    // The fraction is a share of the whole path of 6, here 0.4.
    EXPECT_NEAR(hit->fraction * 6.f, 2.4f, 0.05f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-2f);
    EXPECT_FALSE(w.SweepCapsule(0.5f, 2.f, {0, 1, 0}, {0, 1, -6}, ~0u, -1));
}

TEST(PhysicsWorld, DestroyedBodyLeavesQueriesAndContacts) {
    PhysicsWorld w;
    int a = AddBody(w, PhysicsBodyType::Static, {0, 0, 5}, {Box({0.5f, 0.5f, 0.5f}, &tagA)});
    w.DestroyBody(a);
    EXPECT_FALSE(w.HasBody(a));
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100.f, ~0u, true));
    // An id that is already gone must be accepted, and the body count must stay at zero instead of
    // going below it.
    w.DestroyBody(a);  // twice is harmless
    EXPECT_EQ(w.BodyCount(), 0);
}

}  // namespace

namespace {

TEST(PhysicsWorld, RaysFollowBodiesThatMoveOrChange) {
    PhysicsWorld w;
    int falling = AddBody(w, PhysicsBodyType::Dynamic, {0, 5, 0}, {Box({0.5f, 0.5f, 0.5f}, &tagA)});
    int wall = AddBody(w, PhysicsBodyType::Static, {0, 0, 5}, {Box({0.5f, 0.5f, 0.5f}, &tagB)});
    // Returns the user pointer of the nearest shape hit, or null, so each check fits in one
    // comparison.
    auto probe = [&](glm::vec3 from, glm::vec3 dir) {
        auto h = w.Raycast(from, dir, 100.f, ~0u, true);
        return h ? h->user : nullptr;
    };
    EXPECT_EQ(probe({-5, 5, 0}, {1, 0, 0}), &tagA);
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    EXPECT_EQ(probe({-5, 5, 0}, {1, 0, 0}), nullptr);
    glm::vec3 p;
    glm::quat q;
    w.GetPose(falling, p, q);
    // The same ray aimed at the height just read finds the box again, so queries and GetPose agree
    // on where it is.
    EXPECT_EQ(probe({-5, p.y, 0}, {1, 0, 0}), &tagA);

    // A static body moved, reshaped or destroyed between frames.
    w.SetPose(wall, {0, 0, -5}, glm::quat(1, 0, 0, 0));
    // No step has run since SetPose; queries must see the new place at once. The same holds for
    // SetShapes and DestroyBody further down.
    EXPECT_EQ(probe({0, 0, 0}, {0, 0, 1}), nullptr);
    EXPECT_EQ(probe({0, 0, 0}, {0, 0, -1}), &tagB);
    w.SetShapes(wall, {Box({0.5f, 0.5f, 0.5f}, &tagC, 0, {0, 0, -3})});
    EXPECT_EQ(probe({0, 0, 0}, {0, 0, -1}), &tagC);
    auto far = w.Raycast({0, 0, 0}, {0, 0, -1}, 100.f, ~0u, true);
    ASSERT_TRUE(far);
    // The new shape sits 3 behind the body, which is still at z = -5, so it is centred at -8 and
    // its near face is 7.5 from the origin.
    EXPECT_NEAR(far->distance, 7.5f, 1e-4f);
    w.DestroyBody(wall);
    EXPECT_EQ(probe({0, 0, 0}, {0, 0, -1}), nullptr);
}

TEST(PhysicsWorld, RayAgainstSpheresAndCapsules) {
    PhysicsWorld w;
    PhysicsShape ball;
    ball.kind = PhysicsShapeKind::Sphere;
    ball.radius = 1.f;
    ball.user = &tagA;
    AddBody(w, PhysicsBodyType::Static, {0, 0, 10}, {ball});
    PhysicsShape pill;
    pill.kind = PhysicsShapeKind::Capsule;
    pill.radius = 0.5f;
    // The height includes both round caps: the capsule reaches 1.5 above its centre, and with a
    // radius of 0.5 the straight part ends at 1.
    pill.height = 3.f;
    pill.user = &tagB;
    AddBody(w, PhysicsBodyType::Static, {5, 0, 0}, {pill});
    auto h = w.Raycast({0, 0, 0}, {0, 0, 1}, 100.f, ~0u, true);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 9.f, 1e-4f);
    EXPECT_NEAR(h->normal.z, -1.f, 1e-4f);
    // The capsule's top cap: 1.5 m above its centre.
    h = w.Raycast({5, 5, 0}, {0, -1, 0}, 100.f, ~0u, true);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->user, &tagB);
    EXPECT_NEAR(h->point.y, 1.5f, 1e-4f);
    // Its side, and from inside it nothing.
    h = w.Raycast({0, 0.8f, 0}, {1, 0, 0}, 100.f, ~0u, true);
    ASSERT_TRUE(h);
    // At height 0.8 the ray meets the straight part, half a unit before the axis at x = 5.
    EXPECT_NEAR(h->point.x, 4.5f, 1e-4f);
    // At height 1.2 the start lies inside the top cap, above the straight part, so the rule for
    // starting inside is checked for the cap as well. The last check does the same from the centre
    // of the sphere.
    EXPECT_FALSE(w.Raycast({5, 1.2f, 0}, {1, 0, 0}, 100.f, ~0u, true));
    EXPECT_FALSE(w.Raycast({0, 0, 10}, {0, 0, 1}, 100.f, ~0u, true));
}

}  // namespace
