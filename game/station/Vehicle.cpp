/*
 * Moves a vehicle along a spline and makes it wait for obstacles. SetFollowedPath prepares the
 * path with the vehicle standing, and StartMove sets it going. While checking is on, FixedUpdate
 * decides anew between stopping and moving, except during the wait after an obstacle, which Update
 * counts down.
 */
#include "game/station/Vehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/scene/RotatingObject.h"

ENGINE_REGISTER_COMPONENT(Vehicle);

void Vehicle::Reflect(engine::TypeBuilder<Vehicle>& t) {
    t.Field("splineFollower", &Vehicle::splineFollower);
    t.Field("moveSpeed", &Vehicle::moveSpeed);
    t.Field("startCheckObstaclesPoint", &Vehicle::startCheckObstaclesPoint);
    t.Field("checkObstaclesBoxSize", &Vehicle::checkObstaclesBoxSize);
    t.Field("obstaclesMask", &Vehicle::obstaclesMask);
}

void Vehicle::SetFollowedPath(engine::SplinePath* path) {
    engine::SplineFollower* follower = splineFollower.Get();
    if (!follower) return;
    follower->SetSpline(path);
    follower->SetFollowSpeed(moveSpeed);
    follower->SetFollow(false);
    if (path) follower->PlaceAtStart();
}

void Vehicle::StartMove(bool check) {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->SetFollow(true);
    checkObstacles = check;
    SetWheelsRotate(true);
}

// Leaves checkObstacles as it is: with checking on, FixedUpdate restarts the vehicle once the box
// is clear, so a lasting stop also needs SetCheckObstacles(false).
void Vehicle::StopMove() {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->SetFollow(false);
    SetWheelsRotate(false);
}

void Vehicle::StopMoveBecauseOfObstacle() {
    StopMove();
    checkObstaclesTimeout = kObstacleRecheckSeconds;
}

void Vehicle::ClearFollowingPath() {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->ClearSpline();
}

void Vehicle::SetWheelsRotate(bool on) {
    // Wheels are gathered on first use and kept, so wheels added to the vehicle later are not
    // turned.
    if (!wheelsCollected) {
        wheelsCollected = true;
        for (RotatingObject* wheel : GetComponentsInChildren<RotatingObject>(true)) rotatingWheels.emplace_back(wheel);
    }
    for (const auto& w : rotatingWheels)
        if (RotatingObject* wheel = w.Get()) wheel->SetEnabled(on);
}

bool Vehicle::HasObstacleAhead() const {
    engine::Transform* point = startCheckObstaclesPoint.Get();
    // Without a check point the road counts as clear.
    if (!point) return false;
    // The box size is a full size and is halved here: the default 2 x 1.5 x 2 becomes 1 x 0.75 x
    // 1. The box turns with the vehicle, not with the check point.
    const auto found = engine::Physics::OverlapBox(point->position(), checkObstaclesBoxSize * 0.5f, transform()->rotation(),
                                                   obstaclesMask.value, true);
    for (engine::Collider* c : found) {
        // The vehicle's own body can sit inside its box (a mask that covers its own layer); it
        // would otherwise stop the vehicle for good.
        if (c->transform() == transform() || c->transform()->IsChildOf(transform())) continue;
        return true;
    }
    return false;
}

void Vehicle::FixedUpdate() {
    if (!checkObstacles || checkObstaclesTimeout > 0.f) return;
    if (HasObstacleAhead()) {
        StopMove();
        checkObstaclesTimeout = kObstacleRecheckSeconds;
    } else {
        // Runs on each clear step, which is also how a vehicle that had stopped gets going again.
        StartMove(true);
    }
}

void Vehicle::Update() {
    // May end slightly below zero, which FixedUpdate treats as expired.
    if (checkObstaclesTimeout > 0.f) checkObstaclesTimeout -= engine::Time::deltaTime;
}
