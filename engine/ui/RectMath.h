#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The arithmetic of anchored rectangles. Coordinates are in the parent's local space, whose
// origin is the parent's pivot; y points up.
class RectMath {
public:
    struct Placement {
        glm::vec2 size{0.f};
        glm::vec2 pivotPosition{0.f};  // where the child's pivot sits in the parent's space
    };
    static Placement Place(glm::vec2 parentSize, glm::vec2 parentPivot, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);
    // The anchored position that puts the pivot at `pivotPosition` (the reverse of Place).
    static glm::vec2 AnchoredPositionFor(glm::vec2 pivotPosition, glm::vec2 parentSize, glm::vec2 parentPivot,
                                         glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot);
};

}  // namespace engine
