/*
 * Shows or hides all objects of an accessory pack in one call, skipping references that are empty
 * or whose object is gone.
 */
#include "game/scene/devtools/VqeTestAccessoriesPack.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(VqeTestAccessoriesPack);

void VqeTestAccessoriesPack::Reflect(engine::TypeBuilder<VqeTestAccessoriesPack>& t) {
    t.Field("gameObjectsArray", &VqeTestAccessoriesPack::gameObjectsArray);
}

void VqeTestAccessoriesPack::SetAllObjectsVisibility(bool visible) {
    for (auto& o : gameObjectsArray)
        if (o) o->SetActive(visible);
}
