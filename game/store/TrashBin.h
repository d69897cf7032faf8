#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

namespace engine {
class GameObject;
}

// The trash bin: an empty box that lands in it is destroyed. Tapping it does nothing.
class TrashBin : public Interactable {
    ENGINE_COMPONENT(TrashBin)
public:
    engine::Ref<engine::Transform> trashPoint;

    static void Reflect(engine::TypeBuilder<TrashBin>& t);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnInteractionAction(InteractionSystem*) override {}
    bool CanBeInteracted(InteractionSystem*) override { return CanInteract; }

    void HandleObject(engine::GameObject* object);
};
