#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class NavMesh;

// Walks its object over the navigation mesh: plans a path to a destination and follows its
// corners every frame at `speed`, speeding up and braking with `acceleration` and stopping
// `stoppingDistance` short of the end.
class NavMeshAgent : public Behaviour {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    // A copy takes the settings, not the walk in progress.
    NavMeshAgent(const NavMeshAgent& other);

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = std::max(s, 0.f); }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a) { acceleration_ = std::max(a, 0.f); }
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = std::max(d, 0.f); }
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }

    // Plans and starts following a path (a partial one too). False, with no path, when the agent
    // is not on a mesh or no part of the mesh is near the destination.
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    // Plans without moving. True for a complete or partial path.
    bool CalculatePath(glm::vec3 target, NavMeshPath& path) const;
    bool SetPath(const NavMeshPath& path);
    const NavMeshPath& path() const { return path_; }
    bool hasPath() const { return !path_.corners().empty(); }
    NavMeshPathStatus pathStatus() const { return path_.status(); }
    // Along the path from where the agent stands to its end; 0 without a path.
    float remainingDistance() const;
    glm::vec3 steeringTarget() const;
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    void ResetPath();
    // Puts the agent at the mesh point nearest `position`. False when there is none near.
    bool Warp(glm::vec3 position);
    bool isOnNavMesh() const;
    glm::vec3 velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // Called by the navigation system.
    void Advance(float dt);
    void Repath();

private:
    const NavMesh* Mesh(glm::vec3* onMesh = nullptr) const;
    glm::vec3 Position() const;

    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 8.f;
    float stoppingDistance_ = 0.f;
    bool autoBraking_ = true;
    float baseOffset_ = 0.f;
    bool updateRotation_ = true;

    NavMeshPath path_;
    size_t next_ = 0;
    glm::vec3 destination_{0.f};
    bool hasDestination_ = false;
    bool isStopped_ = false;
    float currentSpeed_ = 0.f;
    glm::vec3 velocity_{0.f};
};

}  // namespace engine
