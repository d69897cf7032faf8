#pragma once
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

// The in-store computer: a tap opens the shop screen.
class Computer : public Interactable {
    ENGINE_COMPONENT(Computer)
public:
    static void Reflect(engine::TypeBuilder<Computer>& t) { t.Inherit<Interactable>(); }
    void OnInteractionAction(InteractionSystem* sourceContext) override;
};
