#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

class Shelf;
class ShopProduct;
class ProductData;

// A shelf part: the shelves in front of which one customer stands.
class ShelvesList : public engine::Behaviour {
    ENGINE_COMPONENT(ShelvesList)
public:
    std::vector<engine::Ref<Shelf>> Shelves;
    engine::Ref<engine::Transform> ClientPosition;

    static void Reflect(engine::TypeBuilder<ShelvesList>& t);

    bool HasProducts() const;
    bool HasProductsToBuy() const;
    ProductData* GetFirstProductData() const;
    // The distinct kinds customers would buy here now, in shelf order.
    std::vector<ProductData*> GetAvailableProducts() const;
    // One product taken from a shelf chosen at random among those with products to buy.
    ShopProduct* GetRandomProductToBuy();
};
