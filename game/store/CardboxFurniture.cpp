#include "game/store/CardboxFurniture.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Environment.h"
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
    if (Animation) Animation->Play("Open");
    closed = false;
    if (Lid) Lid->SetActive(false);
    if (!hasFurniture) return;
    // From here the box offers nothing: it is about to leave the hand. It stays a loose box with
    // the piece inside until the piece is put down, so a save during the drag keeps the piece.
    unpacking = true;
    CanInteract = false;
    engine::Ref<CardboxFurniture> self(this);
    engine::tween::Delay(kUnpackDelay, [self] {
        if (CardboxFurniture* box = self.Get()) box->Unpack();
    });
}

void CardboxFurniture::Unpack() {
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->LeaveGrabbed(this);
    Environment* env = Environment::Instance;
    if (env && env->CardboxSpawner) transform()->SetParent(env->CardboxSpawner->transform(), true);
    engine::tween::Move(transform(), transform()->position() - glm::vec3(0.f, 1.f, 0.f), 0.5f);
    engine::tween::Scale(transform(), 0.f, 0.3f).SetDelay(0.2f);
    if (FurnitureManager* manager = FurnitureManager::Instance)
        manager->SpawnFurnitureForPlacement(currentFurnitureData, transform()->position(), this);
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
