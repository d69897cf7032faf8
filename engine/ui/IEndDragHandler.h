#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is released after a drag.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
