/*
 * A box collider that stores full, unscaled edge lengths; scaling and halving happen each time its
 * shape is described.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size);

    bool DescribeShape(PhysicsShape& out, std::string& problem) const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    glm::vec3 size_{1.f};
};

}  // namespace engine
