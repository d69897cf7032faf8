#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/TypeRegistry.h"

// A person who waits outside until the store is open with a stocked shelf, then raises
// onConditionMet with itself (the scene hands it to the customer director).
class WaitingClient : public engine::Behaviour {
    ENGINE_COMPONENT(WaitingClient)
public:
    bool startWaitOnStart = true;
    engine::SceneEvent onConditionMet;

    static void Reflect(engine::TypeBuilder<WaitingClient>& t);
    void Start() override;
    engine::Routine WaitForProductsAndOpenShop();
};
