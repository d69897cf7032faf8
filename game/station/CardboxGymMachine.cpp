#include "game/station/CardboxGymMachine.h"

#include "game/station/GymMachineData.h"
#include "game/store/FurnitureManager.h"

ENGINE_REGISTER_COMPONENT(CardboxGymMachine);

void CardboxGymMachine::Reflect(engine::TypeBuilder<CardboxGymMachine>& t) { t.Inherit<CardboxGeneral>(); }

void CardboxGymMachine::Init(GeneralProduct* product, int number) {
    currentGymMachineData = dynamic_cast<GymMachineData*>(product);
    hasGymMachine = number != 0 && currentGymMachineData;
}

GeneralProduct* CardboxGymMachine::GetProductData() { return currentGymMachineData; }

void CardboxGymMachine::Open() {
    if (!closed || removed) return;
    CardboxGeneral::Open();
    if (!hasGymMachine) return;
    // The box stays a loose box with the machine inside until the machine is put down, so a save
    // during the drag keeps the machine; meanwhile it offers nothing.
    unpacking = true;
    CanInteract = false;
    FurnitureManager::UnpackSoon(this, currentGymMachineData);
}

std::string CardboxGymMachine::GetInfo(InteractionSystem*) {
    if (closed && hasGymMachine) return "Open the box to place a new piece of furniture";
    return "Throw the box in the trash";
}

std::vector<ActionData*> CardboxGymMachine::GetAvailableActions(InteractionSystem* sourceContext) {
    if (unpacking) return {};
    return CardboxGeneral::GetAvailableActions(sourceContext);
}

void CardboxGymMachine::GymMachinePlaced() {
    hasGymMachine = false;
    MarkRemoved();
}
