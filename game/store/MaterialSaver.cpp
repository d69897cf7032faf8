/*
 * Init must come first: it remembers the renderer and its shared material, which RestoreOriginal
 * puts back after SetNewMaterial. A null replacement changes nothing.
 */
#include "game/store/MaterialSaver.h"

ENGINE_REGISTER_COMPONENT(MaterialSaver);

void MaterialSaver::Init(engine::Renderer* renderer) {
    rend = renderer;
    storedMaterial = renderer ? renderer->sharedMaterial() : nullptr;
}

void MaterialSaver::SetNewMaterial(engine::Material* material) {
    if (rend && material) rend->SetSharedMaterial(material);
}

void MaterialSaver::RestoreOriginal() {
    if (rend) rend->SetSharedMaterial(storedMaterial);
}
