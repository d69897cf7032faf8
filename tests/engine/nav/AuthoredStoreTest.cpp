/*
 * Loads small scenes from JSON text and checks what the authored fields turn into. The good scene
 * is followed down the whole chain: component values, the baked mesh an agent plans on, the
 * collider a ray hits, and a body that falls and settles. The second scene names a layer that was
 * not registered, and its load must fail. Layer names are set through static calls outside the
 * World, so they have to be in place before the text is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

// A store authored as scene data: the loader sets the fields, then the objects wake, build
// their bodies and bake the mesh.
TEST(AuthoredStore, SceneFieldsBuildPhysicsAndNavigation) {
    // The scene's masks give layers by name while its objects give them by number, so 11 and 12
    // must match the "layer" values in the text below.
    LayerMask::SetLayerName(11, "Floor");
    LayerMask::SetLayerName(12, "Wall");
    World world;
    auto r = SceneLoader::LoadText(world, R"({"objects": [
        {"name": "Store", "components": [
            {"type": "NavMeshSurface", "fields": {"walkableLayers": ["Floor"], "obstacleLayers": ["Wall"],
                                                  "settings": {"agentRadius": 0.4}}}],
         "children": [
            {"name": "Floor", "layer": 11, "position": [0, -0.1, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
            {"name": "Wall", "layer": 12, "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [21, 2, 0.4]}}]}]},
        {"name": "Box", "position": [3, 2, 3], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5], "center": [0, 0, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 2.5, "useGravity": true}}]},
        {"name": "Shopper", "position": [0, 0, -5], "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 2.0, "stoppingDistance": 0.5}}]}
    ]})", "store.scene.json");
    ASSERT_TRUE(r.ok) << r.error;
    auto* surface = GameObject::Find("Store")->GetComponent<NavMeshSurface>();
    ASSERT_FALSE(surface->IsEmpty());
    EXPECT_EQ(surface->walkableLayers().value, 1 << 11);
    EXPECT_FLOAT_EQ(surface->settings().agentRadius, 0.4f);
    auto* rb = GameObject::Find("Box")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    auto* agent = GameObject::Find("Shopper")->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed(), 2.f);
    NavMeshPath path;
    // A partial path still returns true, so the status has to be read as well. The wall is 21 m
    // wide on a 20 m floor, 0.5 m past both sides, which leaves no way round.
    EXPECT_TRUE(agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);  // the wall blocks
    EXPECT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 100.f, LayerMask::GetMask({"Wall"})));
    world.StepSeconds(2.f, 0.02f);
    // The floor's top is at -0.1 + 0.1 = 0, so a 0.5 m box at rest has its centre at 0.25.
    EXPECT_NEAR(GameObject::Find("Box")->transform()->position().y, 0.25f, 0.03f);
}

TEST(AuthoredStore, BadLayerMaskNamesFailTheLoad) {
    World world;
    auto r = SceneLoader::LoadText(world, R"({"objects": [{"name": "Store", "components": [
        {"type": "NavMeshSurface", "fields": {"walkableLayers": ["NoSuchLayer"]}}]}]})", "bad.scene.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("NoSuchLayer"), std::string::npos) << r.error;
}

}  // namespace
