#include "game/station/WashingStation.h"

#include "engine/core/GameObject.h"
#include "engine/path/SplinePath.h"
#include "game/station/WashingStationsManager.h"

ENGINE_REGISTER_COMPONENT(WashingStation);

void WashingStation::Reflect(engine::TypeBuilder<WashingStation>& t) {
    t.Inherit<Interactable>();
    t.Field("InSpline", &WashingStation::InSpline);
    t.Field("OutSpline", &WashingStation::OutSpline);
}

bool WashingStation::IsActive() const { return gameObject()->activeInHierarchy(); }

bool WashingStation::IsAvailable() const {
    WashingStationsManager* wash = WashingStationsManager::Instance;
    return IsActive() && !isOccupied && wash && wash->GetCleaningFluidAmount(0) > 0.f;
}

void WashingStation::Init() { CanInteract = false; }

void WashingStation::OnInteractionAction(InteractionSystem*) {
    if (OnPlayerInteraction) OnPlayerInteraction();
}
