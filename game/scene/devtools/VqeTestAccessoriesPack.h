#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class GameObject;
}

// One set of accessories of the showcase scene, shown or hidden together.
class VqeTestAccessoriesPack : public engine::Behaviour {
    ENGINE_COMPONENT(VqeTestAccessoriesPack)
public:
    static void Reflect(engine::TypeBuilder<VqeTestAccessoriesPack>& t);

    std::vector<engine::Ref<engine::GameObject>> gameObjectsArray;

    void Start() override { SetAllObjectsVisibility(false); }
    void SetAllObjectsVisibility(bool visible);
};
