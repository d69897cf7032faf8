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
std::vector<Outline*>& Registry() {
    static std::vector<Outline*> all;
    return all;
}
}  // namespace

void Outline::OnEnable() { Registry().push_back(this); }
void Outline::OnDisable() { std::erase(Registry(), this); }

std::vector<Outline*> Outline::Enabled(const World* world) {
    std::vector<Outline*> out;
    for (Outline* c : Registry())
        if (c->gameObject()->world() == world) out.push_back(c);
    return out;
}

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("mode", &Outline::mode_);
    t.Field("color", &Outline::color_);
    t.Field("width", &Outline::width_);
}

}  // namespace engine
