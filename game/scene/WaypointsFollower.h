#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace engine {
class Transform;
}

// Sends an object along a row of waypoints over a set time, started, paused and resumed by
// calls bound in the scene.
class WaypointsFollower : public engine::Behaviour {
    ENGINE_COMPONENT(WaypointsFollower)
public:
    static void Reflect(engine::TypeBuilder<WaypointsFollower>& t);

    engine::Ref<engine::Transform> follower;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float duration = 0.f;
    engine::tween::PathType pathType = engine::tween::PathType::Linear;
    engine::tween::PathMode pathMode = engine::tween::PathMode::Full3D;
    int resolution = 10;
    engine::tween::TweenHandle tweener;

    void CreateWaypointsFollow();
    void Pause();
    void Resume();
};
