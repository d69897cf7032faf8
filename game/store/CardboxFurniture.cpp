#include "game/store/CardboxFurniture.h"

#include "engine/core/GameObject.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"

ENGINE_REGISTER_COMPONENT(CardboxFurniture);

void CardboxFurniture::Reflect(engine::TypeBuilder<CardboxFurniture>& t) { t.Inherit<CardboxGeneral>(); }

void CardboxFurniture::Init(GeneralProduct* product, int number) {
    currentFurnitureData = dynamic_cast<FurnitureData*>(product);
    hasFurniture = number != 0;
}

GeneralProduct* CardboxFurniture::GetProductData() { return currentFurnitureData; }

void CardboxFurniture::Open() {
    if (!closed || removed) return;
    CardboxGeneral::Open();
    if (!hasFurniture) return;
    // From here the box offers nothing: it is about to leave the hand. It stays a loose box with
    // the piece inside until the piece is put down, so a save during the drag keeps the piece.
    unpacking = true;
    CanInteract = false;
    FurnitureManager::UnpackSoon(this, currentFurnitureData);
}

std::string CardboxFurniture::GetInfo(InteractionSystem*) {
    if (closed && hasFurniture) return "Open the box to place a new piece of furniture";
    return "Throw the box in the trash";
}

std::vector<ActionData*> CardboxFurniture::GetAvailableActions(InteractionSystem* sourceContext) {
    if (unpacking) return {};
    return CardboxGeneral::GetAvailableActions(sourceContext);
}

void CardboxFurniture::FurniturePlaced() {
    hasFurniture = false;
    MarkRemoved();
}
