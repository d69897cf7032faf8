/*
 * Loads a scene from JSON text and checks that the authored field values arrive in the camera,
 * renderer, outline, animator and spline components. The values are read back through getters, on
 * objects found by name or through the static camera accessors.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

TEST(AuthoredVisuals, SceneFieldsReachTheVisualComponents) {
    World world;
    auto r = SceneLoader::LoadText(world, R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 75}}]},
        {"name": "Rig", "components": [{"type": "VirtualCamera", "fields": {"lens": {"fieldOfView": 65}, "priority": 20}}]},
        {"name": "Model", "components": [
            {"type": "MeshRenderer", "fields": {"shape": "Capsule"}},
            {"type": "Outline", "fields": {"mode": "OutlineVisible", "color": [0, 1, 0, 1], "width": 5}},
            {"type": "Animator", "fields": {"states": [{"name": "Walk"}, {"name": "Idle", "length": 2}]}}]},
        {"name": "Road", "id": "road", "components": [
            {"type": "SplinePath", "fields": {"type": "Polyline", "points": [[0, 0, 0], [0, 0, 10]]}}]},
        {"name": "Car", "components": [
            {"type": "SplineFollower", "fields": {"spline": "#road", "followSpeed": 5, "follow": false}}]}
    ]})", "visuals.scene.json");
    // Stops here on a load error, since most of the lookups below are dereferenced without a null
    // check.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), 75.f);
    EXPECT_FLOAT_EQ(VirtualCamera::Live()->lens().fieldOfView, 65.f);
    GameObject* model = GameObject::Find("Model");
    EXPECT_EQ(model->GetComponent<MeshRenderer>()->shape(), PrimitiveShape::Capsule);
    EXPECT_EQ(model->GetComponent<Outline>()->mode(), OutlineMode::OutlineVisible);
    auto* anim = model->GetComponent<Animator>();
    EXPECT_EQ(anim->stateCount(), 2);
    // The scene names no start state, so the first one listed, Walk, is current.
    EXPECT_EQ(anim->currentState(), "Walk");
    auto* f = GameObject::Find("Car")->GetComponent<SplineFollower>();
    // "#road" refers to the object by its id, not by its name "Road". It must have become a
    // pointer before the length is read: two points 10 apart on Z give 10.
    ASSERT_NE(f->spline(), nullptr);
    EXPECT_FLOAT_EQ(f->spline()->Length(), 10.f);
    EXPECT_FALSE(f->follow());
}

}  // namespace
