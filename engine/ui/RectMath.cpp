/*
 * Converts between an anchored position and the place of the pivot in the parent's space. Both
 * directions use the same reference point, one adding it and the other subtracting it, so they
 * stay the reverse of each other.
 */
#include "engine/ui/RectMath.h"

namespace engine {
namespace {
glm::vec2 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot) {
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 minPos = parentMin + anchorMin * parentSize;
    const glm::vec2 maxPos = parentMin + anchorMax * parentSize;
    // The pivot picks a point between the anchors: anchors 0 and 1 in a centred parent 200 wide
    // span -100 to 100, and a pivot of 0.25 gives -50.
    return minPos + (maxPos - minPos) * pivot;
}
}  // namespace

RectMath::Placement RectMath::Place(glm::vec2 parentSize, glm::vec2 parentPivot, glm::vec2 anchorMin,
                                    glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                                    glm::vec2 sizeDelta) {
    Placement p;
    // With equal anchors the size delta is the whole size; with anchors 0 and 1, a delta of -20
    // leaves the parent's size less 20.
    p.size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    p.pivotPosition = AnchorReference(parentSize, parentPivot, anchorMin, anchorMax, pivot) + anchoredPosition;
    return p;
}

glm::vec2 RectMath::AnchoredPositionFor(glm::vec2 pivotPosition, glm::vec2 parentSize, glm::vec2 parentPivot,
                                        glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot) {
    return pivotPosition - AnchorReference(parentSize, parentPivot, anchorMin, anchorMax, pivot);
}

}  // namespace engine
