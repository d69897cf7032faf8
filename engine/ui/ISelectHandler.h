#pragma once

namespace engine {

// Receives the event raised when the element becomes the event system's selected object (keyboard and gamepad focus).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

}  // namespace engine
