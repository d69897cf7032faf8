#pragma once

namespace engine {

// Receives the event raised when the player confirms the selected element (Enter, Space or the gamepad's south button).
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

}  // namespace engine
