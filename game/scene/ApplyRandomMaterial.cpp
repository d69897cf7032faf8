#include "game/scene/ApplyRandomMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/services/lurvan/core/ListExtensions.h"

ENGINE_REGISTER_COMPONENT(ApplyRandomMaterial);

void ApplyRandomMaterial::Reflect(engine::TypeBuilder<ApplyRandomMaterial>& t) {
    t.Field("renderers", &ApplyRandomMaterial::renderers);
    t.Field("materialsOptions", &ApplyRandomMaterial::materialsOptions);
}

void ApplyRandomMaterial::Start() {
    // With nothing to choose from the renderers keep their authored look rather than losing it.
    if (materialsOptions.empty()) return;
    engine::Material* pick = lurvan::ListExtensions::RandomItem(materialsOptions);
    for (const auto& r : renderers)
        if (engine::Renderer* renderer = r.Get()) renderer->SetSharedMaterial(pick);
}
