#pragma once
#include "engine/input/InputDevice.h"
#include "engine/input/Key.h"

namespace engine {

class Keyboard : public InputDevice {
public:
    Keyboard() : InputDevice("Keyboard") {}

    void Press(Key key) { SetKey(key, true); }
    void Release(Key key) { SetKey(key, false); }
    void SetKey(Key key, bool down);

    bool IsPressed(Key key) const;
    bool WasPressedThisFrame(Key key) const;
    bool WasReleasedThisFrame(Key key) const;

private:
    const InputControl* KeyControl(Key key) const;
};

}  // namespace engine
