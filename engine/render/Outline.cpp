#include "engine/render/Outline.h"

#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(OutlineMode, {{"OutlineAll", OutlineMode::OutlineAll},
                                   {"OutlineVisible", OutlineMode::OutlineVisible},
                                   {"OutlineHidden", OutlineMode::OutlineHidden},
                                   {"OutlineAndSilhouette", OutlineMode::OutlineAndSilhouette},
                                   {"SilhouetteOnly", OutlineMode::SilhouetteOnly}});
ENGINE_REGISTER_COMPONENT(Outline);

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("mode", &Outline::mode_);
    t.Field("color", &Outline::color_);
    t.Field("width", &Outline::width_);
}

}  // namespace engine
