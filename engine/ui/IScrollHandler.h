#pragma once

namespace engine {

class PointerEventData;

// Receives the mouse wheel while the pointer is over the object (scrollDelta of the event: wheel
// notches, y positive away from the player).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
