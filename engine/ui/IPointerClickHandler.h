#pragma once

namespace engine {

class PointerEventData;

// Receives the pointer event raised when the pointer is pressed and released over the same element without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
