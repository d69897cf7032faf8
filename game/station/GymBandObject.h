#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class StoreClient;

// A gym-goer's wristband: tapped once at the till to scan the gym's charge onto the bill.
class GymBandObject : public Interactable {
    ENGINE_COMPONENT(GymBandObject)
public:
    engine::Ref<StoreClient> storeClient;

    static void Reflect(engine::TypeBuilder<GymBandObject>& t);

    void OnSpawned();
    void Init(StoreClient* client);
    void OnInteractionAction(InteractionSystem* sourceContext) override;
};
