#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// What the window draws of the 3D scene in one frame: filled by whoever owns the visual state
// (the render components) and consumed by the window's renderer. Texts and texture names point
// into the components and materials; they are valid until the world steps again.
struct DrawList3D {
    struct Item {
        PrimitiveShape shape = PrimitiveShape::Cube;
        glm::mat4 model{1.f};
        Color color;
        const std::string* texture = nullptr;  // a picture under assets/, or none
        int layer = 0;
    };
    struct Line {
        glm::vec3 a{0}, b{0};
        Color colorA, colorB;
        float widthA = 0.1f, widthB = 0.1f;  // metres across
        int layer = 0;
    };
    struct Text {
        const std::string* text = nullptr;
        glm::mat4 model{1.f};  // the label's pose; the text lies in its x-y plane
        Color color;
        float lineHeight = 0.4f;  // metres, before the pose's scale
        int layer = 0;
    };
    struct Outline {
        PrimitiveShape shape = PrimitiveShape::Cube;
        glm::mat4 model{1.f};
        Color color;
        float width = 2.f;  // pixels
        bool throughWalls = true;
        int layer = 0;
    };
    struct Particle {
        glm::vec3 position{0.f};
        float size = 0.1f;  // metres across
        Color color;
        int layer = 0;
    };
    // A camera that draws its layers over the main picture (the held tool's camera).
    struct Overlay {
        glm::mat4 cameraWorld{1.f};
        float fieldOfView = 60.f;
        float nearClip = 0.05f, farClip = 500.f;
        int cullingMask = ~0;
    };
    bool hasCamera = false;
    glm::mat4 cameraWorld{1.f};  // the camera's local-to-world pose
    float fieldOfView = 60.f;    // vertical, degrees
    float nearClip = 0.05f, farClip = 500.f;
    int cullingMask = ~0;  // the layers the main camera draws
    Color clearColor{0.45f, 0.6f, 0.8f, 1.f};
    glm::vec3 lightDirection{-0.3f, -1.f, 0.4f};
    Color lightColor{1.f, 0.97f, 0.9f, 1.f};
    float lightIntensity = 1.f;
    float renderScale = 1.f;  // share of the screen's resolution the scene is drawn at
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Outline> outlines;
    std::vector<Particle> particles;
    std::vector<Overlay> overlays;

    void Clear() {
        items.clear();
        lines.clear();
        texts.clear();
        outlines.clear();
        particles.clear();
        overlays.clear();
        hasCamera = false;
        cullingMask = ~0;
    }
};

}  // namespace engine
