#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

// The delivery spot: new boxes appear inside its sphere and become its children; misplaced
// boxes go back into its safe area.
class ObjectSpawner : public engine::Behaviour {
    ENGINE_COMPONENT(ObjectSpawner)
public:
    engine::Ref<engine::SphereCollider> SpawnCollider;
    engine::Ref<engine::Transform> SaveAreaLeft;
    engine::Ref<engine::Transform> SaveAreaRight;

    static void Reflect(engine::TypeBuilder<ObjectSpawner>& t);

    // A new object from the template at a random point of the spawn sphere, child of the spawner.
    engine::GameObject* SpawnObject(const engine::GameObject* prefab);
    // A random point of the safe area (each coordinate drawn on its own).
    glm::vec3 GetSaveAreaPosition() const;
};
