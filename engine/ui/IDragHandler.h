#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is moved while dragging.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
