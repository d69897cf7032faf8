/*
 * Keeps one list of enabled outlines shared by all worlds, which Enabled narrows to a single world
 * for the draw list.
 */
#include "engine/render/Outline.h"

#include "engine/scene/EnumRegistry.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_ENUM(OutlineMode, {{"OutlineAll", OutlineMode::OutlineAll},
                                   {"OutlineVisible", OutlineMode::OutlineVisible},
                                   {"OutlineHidden", OutlineMode::OutlineHidden},
                                   {"OutlineAndSilhouette", OutlineMode::OutlineAndSilhouette},
                                   {"SilhouetteOnly", OutlineMode::SilhouetteOnly}});
ENGINE_REGISTER_COMPONENT(Outline);

namespace {
// In the order they were enabled, which is the order they are drawn in.
SlotList<Outline>& Registry() {
    // Built on the first call, so it exists whenever the first outline is enabled.
    static SlotList<Outline> all;
    return all;
}
}  // namespace

// Add is given the place that OnDisable later hands to Remove, so the two calls must stay paired.
void Outline::OnEnable() { Registry().Add(this, enabledPlace_); }
void Outline::OnDisable() { Registry().Remove(enabledPlace_); }

std::vector<Outline*> Outline::Enabled(const World* world) {
    // The pointers are copied out, so switching outlines on or off does not disturb a caller's
    // loop.
    std::vector<Outline*> out;
    Registry().ForEach([&](Outline* c) {
        if (c->gameObject()->world() == world) out.push_back(c);
    });
    return out;
}

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("mode", &Outline::mode_);
    t.Field("color", &Outline::color_);
    t.Field("width", &Outline::width_);
}

}  // namespace engine
