#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is pressed over an element that may be dragged (before any movement).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
