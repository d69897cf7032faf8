#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class GameObject;
}

// Shows one variant of a set drawn at random when the object appears, hiding the others.
class RandomActiveObject : public engine::Behaviour {
    ENGINE_COMPONENT(RandomActiveObject)
public:
    static void Reflect(engine::TypeBuilder<RandomActiveObject>& t);

    std::vector<engine::Ref<engine::GameObject>> objects;

    void Start() override;
};
