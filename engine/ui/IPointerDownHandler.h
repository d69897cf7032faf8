#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is pressed over the element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
