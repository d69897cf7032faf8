#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Where the last Move touched something.
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// An upright capsule moved by code: it stops at solid colliders and slides along them, and is
// itself a collider that triggers and rays see. Its position may also be set directly.
class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }

    // Moves by `motion` (metres), sliding along what it meets.
    CollisionFlags Move(glm::vec3 motion);
    // Walks at `speed` (metres per second, vertical part ignored) for this frame, falling under
    // gravity while not grounded. True when grounded afterwards.
    bool SimpleMove(glm::vec3 speed);

    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }

    bool DescribeShape(PhysicsShape& out, std::string& problem) const override;
    static void Reflect(TypeBuilder<CharacterController>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    float slopeLimit_ = 45.f;
    float skinWidth_ = 0.02f;
    float stepOffset_ = 0.3f;
    float minMoveDistance_ = 0.001f;
    float fallSpeed_ = 0.f;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.f};
};

}  // namespace engine
