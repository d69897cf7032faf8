#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

class ProductData;

// A product as a scene object: in a box, on a shelf, in a customer's hands, on the counter.
class ShopProduct : public engine::Behaviour {
    ENGINE_COMPONENT(ShopProduct)
public:
    float jumpTime = 0.5f;
    float currentPrice = 0.f;
    ::ProductData* productData = nullptr;
    bool shouldHide = false;

    static void Reflect(engine::TypeBuilder<ShopProduct>& t);

    ::ProductData* ProductData() const { return productData; }
    void ProductData(::ProductData* data) { productData = data; }
    void SetCurrentPrice();
    float GetCurrentPrice() const { return currentPrice; }
};
