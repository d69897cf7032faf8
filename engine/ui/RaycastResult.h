#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Graphic;

// One interface element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int layer = 0;         // the render layer of the hit object
    int sortingOrder = 0;  // of the canvas it is drawn in
    int depth = 0;         // draw position; higher is on top
    glm::vec2 screenPosition{0.f};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
