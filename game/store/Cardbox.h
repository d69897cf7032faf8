#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/store/CardboxGeneral.h"

class ShopProduct;
class ProductData;

// A box of shelf products, emptied onto shelves product by product in packing order.
class Cardbox : public CardboxGeneral {
    ENGINE_COMPONENT(Cardbox)
public:
    std::vector<engine::Ref<ShopProduct>> products;  // product i was packed on spot i
    ProductData* prod = nullptr;

    static void Reflect(engine::TypeBuilder<Cardbox>& t);

    void Init(GeneralProduct* product, int number) override;
    int GetProductsNumber() override { return static_cast<int>(products.size()); }
    GeneralProduct* GetProductData() override;
    bool HasProducts() override { return !products.empty(); }

    std::string GetInfo(InteractionSystem* sourceContext) override;
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    void PlaceItem(Shelf* shelf) override;
    std::string GetCanPlaceInfo(Shelf* shelf) override;
};
