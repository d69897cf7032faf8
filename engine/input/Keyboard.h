#pragma once
#include <array>
#include <bitset>
#include <cstddef>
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

    // Each key's control once looked up by name (game code asks for keys every frame).
    mutable std::array<const InputControl*, static_cast<std::size_t>(Key::Count)> keyControls_{};
    mutable std::bitset<static_cast<std::size_t>(Key::Count)> looked_;
    mutable std::size_t lookedAtCount_ = 0;
};

}  // namespace engine
