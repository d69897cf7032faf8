#include "engine/input/Keyboard.h"

#include "engine/input/KeyNames.h"

namespace engine {

void Keyboard::SetKey(Key key, bool down) { GetOrAddControl(KeyNames::Name(key)).Write(down ? 1.f : 0.f); }

const InputControl* Keyboard::KeyControl(Key key) const { return FindControl(KeyNames::Name(key)); }

bool Keyboard::IsPressed(Key key) const {
    auto* c = KeyControl(key);
    return c && c->isPressed();
}
bool Keyboard::WasPressedThisFrame(Key key) const {
    auto* c = KeyControl(key);
    return c && c->wasPressedThisFrame();
}
bool Keyboard::WasReleasedThisFrame(Key key) const {
    auto* c = KeyControl(key);
    return c && c->wasReleasedThisFrame();
}

}  // namespace engine
