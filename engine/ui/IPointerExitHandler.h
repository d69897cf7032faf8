#pragma once

namespace engine {

class PointerEventData;

// Receives the event raised when the pointer leaves the element (the mouse moves off it, a finger lifts).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
