#pragma once
#include "engine/scene/TypeRegistry.h"
#include "game/store/CardboxGeneral.h"

class GymMachineData;

// The box a bought gym machine is delivered in. Opening it unpacks the machine in front of the
// player to be put down as furniture is; the spent box goes with the placement.
class CardboxGymMachine : public CardboxGeneral {
    ENGINE_COMPONENT(CardboxGymMachine)
public:
    GymMachineData* currentGymMachineData = nullptr;
    bool hasGymMachine = true;

    static void Reflect(engine::TypeBuilder<CardboxGymMachine>& t);

    // A number of 0 marks the box empty; any other number means the one machine.
    void Init(GeneralProduct* product, int number) override;
    // Saved and restored with the loose boxes as furniture: the catalogue finds machines by id.
    ProductType GetProductType() override { return ProductType::Furniture; }
    GeneralProduct* GetProductData() override;
    int GetProductsNumber() override { return hasGymMachine ? 1 : 0; }
    bool HasProducts() override { return hasGymMachine; }
    void Open() override;
    std::string GetInfo(InteractionSystem* sourceContext) override;
    bool KeepsLayersWhenGrabbed() const override { return true; }
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    // The machine has been put down: the box is spent and is no longer saved.
    void GymMachinePlaced();

private:
    bool unpacking = false;
};
