/*
 * Puts a component's on/off switch and its routines in touch with the world, reached through the
 * game object. Without an object or a world, the switch still stores its flag, while stopping
 * routines does nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject() && gameObject()->world()) gameObject()->world()->ComponentEnabledChanged(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w || !IsActiveAndEnabled()) {
        Log::Warning("A routine could not start because \"" + name() + "\" (" + TypeName() +
                     ") is inactive or disabled");
        return {};
    }
    // Set before Start, because the routine runs at once up to its first wait and may disable this
    // behaviour there.
    ranRoutines_ = true;
    return w->Routines().Start(std::move(routine), this, GetLifetime());
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (w) w->Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (w) w->Routines().StopAllOwnedBy(this);
}

}  // namespace engine
