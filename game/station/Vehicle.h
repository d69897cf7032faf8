#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class SplinePath;
class Transform;
}  // namespace engine
class RotatingObject;

// Anything that drives a fixed path at the station (client cars, delivery trucks): it follows the
// path at its speed, spins its wheels while it drives and waits while something stands in the
// box in front of it.
class Vehicle : public engine::Behaviour {
    ENGINE_COMPONENT(Vehicle)
public:
    static void Reflect(engine::TypeBuilder<Vehicle>& t);

    // How long a stopped vehicle waits before it looks ahead again.
    static constexpr float kObstacleRecheckSeconds = 2.f;

    engine::Ref<engine::SplineFollower> splineFollower;
    float moveSpeed = 5.f;
    engine::Ref<engine::Transform> startCheckObstaclesPoint;
    glm::vec3 checkObstaclesBoxSize{2.f, 1.5f, 2.f};
    engine::LayerMask obstaclesMask;
    float checkObstaclesTimeout = 0.f;
    std::vector<engine::Ref<RotatingObject>> rotatingWheels;

    bool CheckObstacles() const { return checkObstacles; }
    void SetCheckObstacles(bool on) { checkObstacles = on; }

    void SetFollowedPath(engine::SplinePath* path);
    void StartMove(bool checkObstacles);
    void StopMove();
    void StopMoveBecauseOfObstacle();
    void ClearFollowingPath();
    void SetWheelsRotate(bool on);
    // Whether a collider of the obstacle mask stands in the box ahead.
    bool HasObstacleAhead() const;

    void Update() override;
    void FixedUpdate() override;

private:
    bool checkObstacles = false;
    bool wheelsCollected = false;
};
