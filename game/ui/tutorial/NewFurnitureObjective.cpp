/*
 * Listens for furniture placements while the step is active and completes it on the first one that
 * qualifies. HandleDone ends the subscription.
 */
#include "game/ui/tutorial/NewFurnitureObjective.h"

#include <algorithm>

#include "game/store/Furniture.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"

ENGINE_REGISTER_COMPONENT(NewFurnitureObjective);

void NewFurnitureObjective::Reflect(engine::TypeBuilder<NewFurnitureObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("AlloweFurnitures", &NewFurnitureObjective::AlloweFurnitures);
}

void NewFurnitureObjective::SetActive() {
    PlayerObjective::SetActive();
    if (FurnitureManager* furniture = FurnitureManager::Instance) {
        engine::Ref<NewFurnitureObjective> self(this);
        furniture->OnNewFurniturePlaced.Subscribe(this, [self](Furniture* piece, bool newOne) {
            if (self) self->OnPlaced(piece, newOne);
        });
    }
}

// The piece must be flagged as new and carry furniture data, and its storage type must be in
// AlloweFurnitures. An empty list matches nothing. Placing a piece that is not new leaves the step
// open, whatever its type.
void NewFurnitureObjective::OnPlaced(Furniture* piece, bool newOne) {
    if (stepCompleted || !newOne || !piece || !piece->FurnitureData()) return;
    const StorageType kind = piece->FurnitureData()->storageType;
    if (std::find(AlloweFurnitures.begin(), AlloweFurnitures.end(), kind) == AlloweFurnitures.end()) return;
    Complete();
}

void NewFurnitureObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (FurnitureManager* furniture = FurnitureManager::Instance) furniture->OnNewFurniturePlaced.UnsubscribeAll(this);
}
