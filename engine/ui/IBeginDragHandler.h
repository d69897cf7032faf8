#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is moved past the drag threshold after a press.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
