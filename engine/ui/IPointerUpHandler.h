#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is released after a press on the element.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
