#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// What the window draws of the 3D scene in one frame: filled by whoever owns the visual state
// (the render components) and consumed by the window's renderer.
struct DrawList3D {
    struct Item {
        PrimitiveShape shape = PrimitiveShape::Cube;
        glm::mat4 model{1.f};
        Color color;
    };
    struct Line {
        glm::vec3 a{0}, b{0};
        Color color;
    };
    bool hasCamera = false;
    glm::mat4 cameraWorld{1.f};  // the camera's local-to-world pose
    float fieldOfView = 60.f;    // vertical, degrees
    float nearClip = 0.05f, farClip = 500.f;
    Color clearColor{0.45f, 0.6f, 0.8f, 1.f};
    glm::vec3 lightDirection{-0.3f, -1.f, 0.4f};
    Color lightColor{1.f, 0.97f, 0.9f, 1.f};
    float lightIntensity = 1.f;
    std::vector<Item> items;
    std::vector<Line> lines;
    // Focus outlines: each mesh of an outlined object, drawn as a coloured rim round it.
    struct OutlineItem {
        PrimitiveShape shape = PrimitiveShape::Cube;
        glm::mat4 model{1.f};
        Color color;
        float width = 2.f;
    };
    std::vector<OutlineItem> outlines;

    void Clear() {
        items.clear();
        lines.clear();
        outlines.clear();
        hasCamera = false;
    }
};

}  // namespace engine
