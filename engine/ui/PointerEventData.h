#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;

// What a pointer handler is told: where the pointer is, how far it moved since the last
// event, where it was pressed, and which objects took the press and the drag.
class PointerEventData {
public:
    int pointerId = -1;  // -1 the mouse, else the finger id
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
    glm::vec2 scrollDelta{0.f};  // mouse wheel notches this frame (y up = away from the player)
    Ref<GameObject> pointerPress;     // the object that took the press (and gets the click)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;
    int clickCount = 0;

    void Use() { used = true; }
};

}  // namespace engine
