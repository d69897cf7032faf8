/*
 * Gives each primitive shape its half sizes and derives from them the axis-aligned world box that
 * encloses the shape once its object's transform is applied.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(PrimitiveShape, {{"Cube", PrimitiveShape::Cube},
                                      {"Sphere", PrimitiveShape::Sphere},
                                      {"Capsule", PrimitiveShape::Capsule},
                                      {"Cylinder", PrimitiveShape::Cylinder},
                                      {"Plane", PrimitiveShape::Plane},
                                      {"Quad", PrimitiveShape::Quad}});
ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("shape", &MeshRenderer::shape_);
}

glm::vec3 MeshRenderer::LocalExtents(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Cube: return {0.5f, 0.5f, 0.5f};
        case PrimitiveShape::Sphere: return {0.5f, 0.5f, 0.5f};
        case PrimitiveShape::Capsule: return {0.5f, 1.f, 0.5f};
        case PrimitiveShape::Cylinder: return {0.5f, 1.f, 0.5f};
        case PrimitiveShape::Plane: return {5.f, 0.f, 5.f};
        case PrimitiveShape::Quad: return {0.5f, 0.5f, 0.f};
    }
    // Reached only by a value outside the enum, which is treated as a cube.
    return {0.5f, 0.5f, 0.5f};
}

Bounds MeshRenderer::bounds() const {
    Transform* t = transform();
    if (!t) return {};
    glm::mat4 m = t->localToWorldMatrix();
    glm::vec3 local = LocalExtents(shape_);
    glm::vec3 ext(0.f);
    // Column j of the matrix is local axis j in world space, so adding absolute values gives the
    // farthest corner's reach along each world axis. A unit cube turned 45 degrees about y reaches
    // 0.707 * 0.5 + 0.707 * 0.5, about 0.707, along x.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * local[j];
    return Bounds{glm::vec3(m[3]), ext};
}

}  // namespace engine
