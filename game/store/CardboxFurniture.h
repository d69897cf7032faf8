#pragma once
#include "engine/scene/TypeRegistry.h"
#include "game/store/CardboxGeneral.h"

class FurnitureData;

// A box with one furniture piece inside; opening it unpacks the piece in front of the player.
class CardboxFurniture : public CardboxGeneral {
    ENGINE_COMPONENT(CardboxFurniture)
public:
    FurnitureData* currentFurnitureData = nullptr;
    bool hasFurniture = true;

    static void Reflect(engine::TypeBuilder<CardboxFurniture>& t);

    void Init(GeneralProduct* product, int number) override;
    ProductType GetProductType() override { return ProductType::Furniture; }
    GeneralProduct* GetProductData() override;
    int GetProductsNumber() override { return hasFurniture ? 1 : 0; }
    bool HasProducts() override { return hasFurniture; }
    void Open() override;
    std::string GetInfo(InteractionSystem* sourceContext) override;
    bool KeepsLayersWhenGrabbed() const override { return true; }
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    // The piece has been put down: the box is spent and is no longer saved.
    void FurniturePlaced();
    bool IsUnpacking() const { return unpacking; }

private:
    bool unpacking = false;
};
