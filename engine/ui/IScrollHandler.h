#pragma once

namespace engine {

class PointerEventData;

// Receives the event raised when the mouse wheel turns over the element (eventData.scrollDelta, in wheel notches).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
