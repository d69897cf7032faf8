/*
 * Walks a game object along the corners of a path planned by NavMesh. Enabling registers the agent
 * with NavMeshSystem and sets it on a nearby mesh; SetDestination plans through CalculatePath and
 * hands the result to SetPath, and each Advance moves the object along it. `path_` and `next_`
 * belong together: `next_` is the corner being walked to and means something only while the path
 * has corners. Positions are reckoned at mesh level, so code that writes the transform adds
 * `baseOffset_` back.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

namespace {
// How far from the mesh an agent may stand and still count as on it.
constexpr float kOnMeshRange = 1.0f;
// Braking never slows below this, so an agent always reaches its end.
constexpr float kCrawlSpeed = 0.1f;
}  // namespace

// Only settings are registered; the path, speed and stopped state of a walk are not.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed_);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed_);
    t.Field("acceleration", &NavMeshAgent::acceleration_);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance_);
    t.Field("autoBraking", &NavMeshAgent::autoBraking_);
    t.Field("baseOffset", &NavMeshAgent::baseOffset_);
    t.Field("updateRotation", &NavMeshAgent::updateRotation_);
}

// Members not listed take their defaults from the header, so a copy of a stopped agent is not
// stopped. A new setting has to be added here and in Reflect.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed_(other.speed_),
      angularSpeed_(other.angularSpeed_),
      acceleration_(other.acceleration_),
      stoppingDistance_(other.stoppingDistance_),
      autoBraking_(other.autoBraking_),
      baseOffset_(other.baseOffset_),
      updateRotation_(other.updateRotation_) {}

// The point under the object at mesh level; the origin when there is no transform.
glm::vec3 NavMeshAgent::Position() const {
    return transform() ? transform()->position() - glm::vec3(0.f, baseOffset_, 0.f) : glm::vec3(0.f);
}

// Null when the agent has no object, world or navigation system, or stands too far from a mesh.
const NavMesh* NavMeshAgent::Mesh(glm::vec3* onMesh) const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    auto* sys = w ? w->FindSystem<NavMeshSystem>() : nullptr;
    return sys ? sys->MeshAt(Position(), kOnMeshRange, onMesh) : nullptr;
}

bool NavMeshAgent::isOnNavMesh() const { return IsActiveAndEnabled() && Mesh() != nullptr; }

bool NavMeshAgent::CalculatePath(glm::vec3 target, NavMeshPath& path) const {
    path.ClearCorners();
    const NavMesh* mesh = Mesh();
    if (!mesh) return false;
    return mesh->CalculatePath(Position(), target, path) != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (!IsActiveAndEnabled() || !Mesh()) {
        Log::Warning("NavMeshAgent on \"" + (gameObject() ? gameObject()->Path() : std::string()) +
                     "\": a destination needs an active agent standing on a navigation mesh");
        ResetPath();
        return false;
    }
    // Set before SetPath, which would otherwise take the path's last corner as the destination. If
    // a partial path ends 3 m short, Repath still plans to the real target.
    destination_ = target;
    hasDestination_ = true;
    NavMeshPath p;
    if (!CalculatePath(target, p)) {
        path_.ClearCorners();
        next_ = 0;
        return false;
    }
    return SetPath(p);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.corners().empty() || path.status() == NavMeshPathStatus::PathInvalid) {
        ResetPath();
        return false;
    }
    path_ = path;
    // Corner 0 is where the path starts, so walking begins towards corner 1; a path of one corner
    // has only that to aim at.
    next_ = path_.corners().size() > 1 ? 1 : 0;
    if (!hasDestination_) destination_ = path_.corners().back();
    hasDestination_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    next_ = 0;
    hasDestination_ = false;
    velocity_ = glm::vec3(0.f);
}

// Plans again from where the agent stands now. An agent that has arrived still has its corners, so
// it is included, and a partial path may become complete.
void NavMeshAgent::Repath() {
    if (hasDestination_ && hasPath()) SetDestination(destination_);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    auto* sys = w ? w->FindSystem<NavMeshSystem>() : nullptr;
    glm::vec3 onMesh;
    // Checked before anything changes, so a failed warp leaves the agent walking its old path.
    if (!sys || !sys->MeshAt(position, kOnMeshRange, &onMesh)) return false;
    ResetPath();
    currentSpeed_ = 0.f;
    transform()->SetPosition(onMesh + glm::vec3(0.f, baseOffset_, 0.f));
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0.f;
    const auto& c = path_.corners();
    glm::vec3 p = Position();
    float total = 0.f;
    // Adds the leg to the next corner and those after it: from (0,0,0) with (3,0,0) and (3,0,4)
    // ahead, 3 + 4 = 7.
    for (size_t i = next_; i < c.size(); ++i) {
        total += glm::length(c[i] - p);
        p = c[i];
    }
    return total;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    if (!hasPath()) return Position();
    return path_.corners()[std::min(next_, path_.corners().size() - 1)];
}

void NavMeshAgent::OnEnable() {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w) return;
    // Registered even when no mesh is near; the object then simply stays where it is.
    w->GetSystem<NavMeshSystem>().AddAgent(this);
    glm::vec3 onMesh;
    if (Mesh(&onMesh)) transform()->SetPosition(onMesh + glm::vec3(0.f, baseOffset_, 0.f));
}

void NavMeshAgent::OnDisable() {
    // The destination goes too, so an agent enabled again stands still until it is given a new
    // one.
    ResetPath();
    currentSpeed_ = 0.f;
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (auto* sys = w ? w->FindSystem<NavMeshSystem>() : nullptr) sys->RemoveAgent(this);
}

void NavMeshAgent::Advance(float dt) {
    // Cleared first, so each early return below reports a standing agent.
    velocity_ = glm::vec3(0.f);
    // `!(dt > 0.f)` also catches NaN and protects the division by `dt` below.
    if (!IsActiveAndEnabled() || isStopped_ || !hasPath() || !(dt > 0.f)) {
        currentSpeed_ = 0.f;
        return;
    }
    float remaining = remainingDistance();
    float toGo = remaining - stoppingDistance_;
    if (toGo <= 1e-4f) {
        currentSpeed_ = 0.f;
        return;
    }
    float target = speed_;
    // sqrt(2·a·s) is the speed from which braking at `a` stops within `s`. With acceleration 8 and
    // 0.25 m to go that is 2 m/s; at the default speed of 3.5, braking starts about 0.77 m before
    // the stop.
    if (autoBraking_ && acceleration_ > 0.f)
        target = std::min(target, std::max(std::sqrt(2.f * acceleration_ * toGo), kCrawlSpeed));
    // Changes by at most acceleration * dt: 0.16 m/s in a 0.02 s step by default. An acceleration
    // of 0 means full speed at once.
    currentSpeed_ = acceleration_ > 0.f ? Mathf::MoveTowards(currentSpeed_, target, acceleration_ * dt) : target;
    // Capped so that a long step cannot run past the stopping distance.
    float travel = std::min(currentSpeed_ * dt, toGo);
    glm::vec3 start = Position();
    glm::vec3 p = start;
    const auto& c = path_.corners();
    // Distance left over at a corner is spent on the next leg: with 1 m to travel and a corner 0.4
    // m away, 0.6 m goes round it. Repeated corners have d = 0 and take the first branch, so the
    // division never sees zero.
    while (travel > 0.f && next_ < c.size()) {
        glm::vec3 seg = c[next_] - p;
        float d = glm::length(seg);
        if (d <= travel) {
            p = c[next_];
            travel -= d;
            ++next_;
        } else {
            p += seg / d * travel;
            travel = 0.f;
        }
    }
    if (next_ >= c.size()) next_ = c.size() - 1;  // stays on the last corner: remaining reads 0
    transform()->SetPosition(p + glm::vec3(0.f, baseOffset_, 0.f));
    glm::vec3 moved = p - start;
    // Measured from the real displacement, so a step round a corner gives less than
    // `currentSpeed_`.
    velocity_ = moved / dt;
    // Height is left out so that the agent stays upright on slopes; the length test avoids
    // normalising a zero vector.
    glm::vec3 flat(moved.x, 0.f, moved.z);
    if (updateRotation_ && glm::length(flat) > 1e-5f) {
        glm::quat want = LookRotation(glm::normalize(flat));
        glm::quat have = transform()->rotation();
        float angle = glm::degrees(glm::angle(glm::normalize(glm::conjugate(have) * want)));
        // Turns by a limited share of the angle: 120 degrees per second over 0.02 s allows 2.4
        // degrees, so a 90 degree turn gets t of about 0.027. A tiny angle is finished at once
        // instead of being divided by.
        float maxTurn = angularSpeed_ * dt;
        float t = angle > 1e-3f ? std::min(1.f, maxTurn / angle) : 1.f;
        transform()->SetRotation(glm::slerp(have, want, t));
    }
}

}  // namespace engine
