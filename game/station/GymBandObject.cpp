#include "game/station/GymBandObject.h"

#include "game/store/StoreClient.h"

ENGINE_REGISTER_COMPONENT(GymBandObject);

void GymBandObject::Reflect(engine::TypeBuilder<GymBandObject>& t) { t.Inherit<Interactable>(); }

void GymBandObject::OnSpawned() {
    CanInteract = false;
    ReadyForInteraction = false;
}

void GymBandObject::Init(StoreClient* client) {
    storeClient = client;
    CanInteract = true;
    ShowOutline(true);
}

void GymBandObject::OnInteractionAction(InteractionSystem*) {
    // Scanned once: a second tap while the band is on its way out would charge the gym twice.
    if (!CanInteract) return;
    ShowOutline(false);
    CanInteract = false;
    if (StoreClient* client = storeClient.Get()) client->OnGymBandScanned();
}
