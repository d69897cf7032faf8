#pragma once

namespace engine {

class PointerEventData;

// Receives the event raised when the pointer comes over the element (the mouse moves onto it, a finger goes down on it).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
