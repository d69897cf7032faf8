/*
 * Runs one physics world through a chain of changes and compares per-layer change counts before
 * and after each. A count is asked for by layer mask, so one layer, the other and both together
 * are read around every action. The bodies made by early actions are used by later ones, so the
 * order of the table is part of the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::PhysicsBodyDesc;
using engine::PhysicsBodyType;
using engine::PhysicsShape;
using engine::PhysicsWorld;

// Only the address is used here, as a non-null user pointer shared by the shapes.
int tag = 0;

PhysicsShape BoxOn(int layer, glm::vec3 half = glm::vec3(0.25f)) {
    PhysicsShape s;
    s.halfExtents = half;
    s.user = &tag;
    s.layer = layer;
    return s;
}

// Makes a body with one box shape and returns the id that later calls need.
int Add(PhysicsWorld& w, PhysicsBodyType type, glm::vec3 pos, int layer, glm::vec3 half = glm::vec3(0.25f)) {
    PhysicsBodyDesc d;
    d.type = type;
    d.position = pos;
    d.shapes = {BoxOn(layer, half)};
    return w.CreateBody(d);
}

// The count a ray cache relies on: whatever could change what a ray on a layer hits makes that
// layer's count grow, and nothing else does.
TEST(PhysicsLayerChanges, GrowWithWhatARayOnTheLayerCouldSeeAndOnlyThen) {
    // Masks, not layer numbers: bit 3 is layer 3 and bit 4 is layer 4.
    constexpr std::uint32_t watched = 1u << 3, other = 1u << 4;
    PhysicsWorld w;
    int floor = -1, wall = -1, box = -1, stranger = -1;
    // Steps until the box sleeps, for at most 1000 steps, or about 16.7 s. The assert leaves only
    // this lambda, so the loop over the cases would go on after a failure.
    const auto settle = [&] {
        for (int i = 0; i < 1000 && !w.IsSleeping(box); ++i) w.Step(1.f / 60.f);
        ASSERT_TRUE(w.IsSleeping(box));
    };
    // The actions capture the ids by reference and fill them in as they run, so a case moved above
    // the one that creates its body would pass -1. No case steps the world after the floor becomes
    // a trigger, so the box cannot fall and disturb the later counts.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool watchedGrows, otherGrows;
    } cases[] = {
        {"a body added on the layer", [&] { floor = Add(w, PhysicsBodyType::Static, {0, -0.5f, 0}, 3, {10, 0.5f, 10}); },
         true, false},
        {"a body added on another layer", [&] { stranger = Add(w, PhysicsBodyType::Static, {5, 0, 0}, 4); }, false, true},
        {"a step with only static bodies", [&] { w.Step(1.f / 60.f); }, false, false},
        {"a static body moved", [&] { w.SetPose(floor, {0, -0.4f, 0}, glm::quat(1, 0, 0, 0)); }, true, false},
        {"a falling body added", [&] { box = Add(w, PhysicsBodyType::Dynamic, {0, 2.f, 0}, 3); }, true, false},
        {"a step that moves it", [&] { w.Step(1.f / 60.f); }, true, false},
        {"it comes to rest", settle, true, false},
        {"a step while it sleeps", [&] { w.Step(1.f / 60.f); }, false, false},
        {"woken, then stepped", [&] {
             // Stepping a sleeping box leaves the count alone, as the case before shows, so it has
             // to be woken first.
             w.WakeUp(box);
             w.Step(1.f / 60.f);
         },
         true, false},
        {"a body switched to a trigger", [&] { w.SetTrigger(floor, true); }, true, false},
        {"a body switched to kinematic", [&] { w.SetType(stranger, PhysicsBodyType::Kinematic); }, false, true},
        {"a body's shape moved to another layer", [&] {
             // Adding the wall grows layer 3, and moving its shape grows layer 4. From then on the
             // wall belongs to layer 4, which is why removing it later must leave layer 3 alone.
             wall = Add(w, PhysicsBodyType::Static, {0, 0, 3}, 3);
             w.SetShapes(wall, {BoxOn(4)});
         },
         true, true},
        {"a body removed", [&] { w.DestroyBody(wall); }, false, true},
        {"a body on the layer removed", [&] { w.DestroyBody(floor); }, true, false},
        {"a settings change that moves nothing", [&] { w.SetLayerCollision(3, 4, false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the action, since only the difference matters and the counts carry over from
        // case to case.
        const std::uint64_t watchedBefore = w.LayerChanges(watched), otherBefore = w.LayerChanges(other);
        const std::uint64_t bothBefore = w.LayerChanges(watched | other);
        c.act();
        EXPECT_EQ(w.LayerChanges(watched) != watchedBefore, c.watchedGrows);
        EXPECT_EQ(w.LayerChanges(other) != otherBefore, c.otherGrows);
        // A combined mask must notice a change on either of its layers.
        EXPECT_EQ(w.LayerChanges(watched | other) != bothBefore, c.watchedGrows || c.otherGrows);
        // A count may stay or grow but never fall, even when a body is removed.
        EXPECT_GE(w.LayerChanges(watched), watchedBefore);
    }
}

}  // namespace
