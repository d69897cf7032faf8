#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// A primitive mesh (cube, sphere, capsule, cylinder, plane or quad of the usual unit sizes)
// drawn with its materials.
class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    PrimitiveShape shape() const { return shape_; }
    void SetShape(PrimitiveShape shape) { shape_ = shape; }

    // The world box around the scaled and turned primitive.
    Bounds bounds() const override;
    // Half size of the unscaled primitive.
    static glm::vec3 LocalExtents(PrimitiveShape shape);

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    PrimitiveShape shape_ = PrimitiveShape::Cube;
};

}  // namespace engine
