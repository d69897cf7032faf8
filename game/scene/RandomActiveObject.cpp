/*
 * Hides the listed objects at Start and then shows one drawn at random.
 */
#include "game/scene/RandomActiveObject.h"

#include "engine/core/GameObject.h"
#include "game/services/lurvan/core/ListExtensions.h"

ENGINE_REGISTER_COMPONENT(RandomActiveObject);

void RandomActiveObject::Reflect(engine::TypeBuilder<RandomActiveObject>& t) { t.Field("objects", &RandomActiveObject::objects); }

void RandomActiveObject::Start() {
    // All go off first, so whichever were active in the scene, at most the drawn one ends up on.
    for (const auto& o : objects)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
    engine::Ref<engine::GameObject> pick = lurvan::ListExtensions::RandomItem(objects);
    if (engine::GameObject* g = pick.Get()) g->SetActive(true);
}
