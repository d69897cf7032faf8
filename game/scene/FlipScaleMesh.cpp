/*
 * Compares, each frame, the side the main camera is on with the mirrored state kept in isScale,
 * and negates the local scale when they disagree.
 */
#include "game/scene/FlipScaleMesh.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(FlipScaleMesh);

void FlipScaleMesh::Reflect(engine::TypeBuilder<FlipScaleMesh>& t) { t.Field("scaleX", &FlipScaleMesh::scaleX); }

void FlipScaleMesh::Update() {
    engine::Camera* camera = engine::Camera::main();
    activeCamera = camera;
    if (!camera) return;
    forward = transform()->forward();
    camPosToThis = camera->transform()->position() - transform()->position();
    dotProd = glm::dot(forward, camPosToThis);
    // With forward (0, 0, 1) and a camera offset of (0, 0, -2) the product is -2, so an unmirrored
    // mesh flips. At exactly 0 the mesh keeps its state.
    if ((dotProd < 0.f && !isScale) || (dotProd > 0.f && isScale)) Flip();
}

void FlipScaleMesh::Flip() {
    glm::vec3 s = transform()->localScale();
    s.z = -s.z;
    if (scaleX) s.x = -s.x;
    transform()->SetLocalScale(s);
    isScale = !isScale;
}
