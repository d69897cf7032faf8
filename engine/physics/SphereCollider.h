/*
 * A collider that stores just an unscaled radius and works out its scaled sphere when
 * DescribeShape is called.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    bool DescribeShape(PhysicsShape& out, std::string& problem) const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
