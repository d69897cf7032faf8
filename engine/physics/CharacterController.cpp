/*
 * Moves an upright capsule by sweeping it through the physics world and sliding the unused motion
 * along whatever it hits. Move rebuilds the contact flags and velocity on each call, then writes
 * the transform and syncs the collider. SimpleMove builds on it: it reads the flags left by the
 * previous Move to decide whether falling starts afresh, and keeps the fall speed between calls.
 */
#include "engine/physics/CharacterController.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CharacterController::radius_);
    t.Field("height", &CharacterController::height_);
    t.Field("slopeLimit", &CharacterController::slopeLimit_);
    t.Field("skinWidth", &CharacterController::skinWidth_);
    t.Field("stepOffset", &CharacterController::stepOffset_);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

bool CharacterController::DescribeShape(PhysicsShape& out, std::string& problem) const {
    if (!(radius_ > 0.f) || !(height_ > 0.f)) {
        problem = fmt::format("radius {} and height {} must both be positive", radius_, height_);
        return false;
    }
    // The object's scale is not applied, which matches Move: it sweeps the same unscaled radius
    // and centre offset.
    out = PhysicsShape::Capsule(center_, radius_, height_, 1);
    return true;
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    flags_ = CollisionFlags::None;
    Transform* t = transform();
    World* w = gameObject() ? gameObject()->world() : nullptr;
    // A motion shorter than the minimum still clears the flags, so isGrounded() is false after it.
    if (!t || !w || !IsActiveAndEnabled() || glm::length(motion) < minMoveDistance_) {
        velocity_ = glm::vec3(0.f);
        return flags_;
    }
    PhysicsSystem& sys = w->GetSystem<PhysicsSystem>();
    int self = sys.BodyOf(this);
    std::uint32_t mask = sys.CollisionMask(gameObject()->layer());
    // A capsule cannot be shorter than its two caps: height 0.5 with radius 0.5 is swept as height
    // 1.
    float h = std::max(height_, 2.f * radius_);
    glm::vec3 start = t->position();
    glm::vec3 centre = start + center_;
    glm::vec3 remaining = motion;
    float cosSlope = std::cos(glm::radians(slopeLimit_));
    // A few slides are enough for a corner; more would only jitter in a crease.
    for (int iteration = 0; iteration < 4; ++iteration) {
        float length = glm::length(remaining);
        if (length < 1e-5f) break;
        glm::vec3 dir = remaining / length;
        auto hit = sys.world().SweepCapsule(radius_, h, centre, centre + remaining, mask, self);
        if (!hit) {
            centre += remaining;
            break;
        }
        // Stops short of the surface by the skin width, never moving backwards: length 0.5,
        // fraction 0.4 and skin 0.02 give 0.2 - 0.02 = 0.18, leaving 0.32 to slide.
        float travel = std::max(0.f, hit->fraction * length - skinWidth_);
        centre += dir * travel;
        glm::vec3 n = hit->normal;
        // A slope limit of 45 degrees makes cosSlope about 0.707, so steeper ground counts as
        // Sides and does not ground the character.
        if (n.y > cosSlope) flags_ = flags_ | CollisionFlags::Below;
        else if (n.y < -0.7f) flags_ = flags_ | CollisionFlags::Above;
        else flags_ = flags_ | CollisionFlags::Sides;
        glm::vec3 left = dir * (length - travel);
        // Takes out the part of the leftover that points into the surface, keeping what runs along
        // it for the next sweep.
        remaining = left - glm::dot(left, n) * n;
        // Standing on walkable ground does not push the body sideways down the slope.
        if (n.y > cosSlope && remaining.y < 0.f) remaining.y = 0.f;
    }
    glm::vec3 end = centre - center_;
    t->SetPosition(end);
    sys.SyncCollider(this);
    float dt = Time::deltaTime;
    // Measured from the distance really covered, so motion blocked by a wall does not show in it.
    velocity_ = dt > 0.f ? (end - start) / dt : glm::vec3(0.f);
    return flags_;
}

bool CharacterController::SimpleMove(glm::vec3 speed) {
    float dt = Time::deltaTime;
    if (isGrounded()) fallSpeed_ = 0.f;
    // Gravity is added even when grounded: the small downward step lets the sweep meet the floor
    // again and set Below. From rest, a step of 0.02 s at -9.81 gives -0.196 m/s, or about 4 mm
    // down.
    fallSpeed_ += Physics::gravity().y * dt;
    glm::vec3 motion(speed.x * dt, fallSpeed_ * dt, speed.z * dt);
    Move(motion);
    if (isGrounded()) fallSpeed_ = 0.f;
    return isGrounded();
}

}  // namespace engine
