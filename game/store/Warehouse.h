#pragma once
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

// The warehouse chute: a product box thrown into its trigger books its products into the
// warehouse stock and disappears; a tap opens the warehouse screen.
class Warehouse : public Interactable {
    ENGINE_COMPONENT(Warehouse)
public:
    static constexpr float kSwallowSeconds = 0.15f;

    static void Reflect(engine::TypeBuilder<Warehouse>& t) { t.Inherit<Interactable>(); }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnInteractionAction(InteractionSystem* sourceContext) override;
    bool SupportsLongClick() override { return false; }
};
