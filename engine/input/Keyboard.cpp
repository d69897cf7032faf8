/*
 * Answers key queries through a cache of control pointers, so a key's name is searched at most
 * once until the number of controls changes.
 */
#include "engine/input/Keyboard.h"

#include "engine/input/KeyNames.h"

namespace engine {

void Keyboard::SetKey(Key key, bool down) { GetOrAddControl(KeyNames::Name(key)).Write(down ? 1.f : 0.f); }

const InputControl* Keyboard::KeyControl(Key key) const {
    const auto i = static_cast<std::size_t>(key);
    // Keys outside the cache are searched by name on every call.
    if (i >= keyControls_.size()) return FindControl(KeyNames::Name(key));
    if (lookedAtCount_ != controlCount()) {
        // A control was added: keys not found before may exist now.
        looked_.reset();
        lookedAtCount_ = controlCount();
    }
    // The bit records that a search took place, so a cached null means a known miss and is not
    // searched again.
    if (!looked_[i]) {
        keyControls_[i] = FindControl(KeyNames::Name(key));
        looked_.set(i);
    }
    return keyControls_[i];
}

bool Keyboard::IsPressed(Key key) const {
    // A key without a control reads as not pressed.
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
