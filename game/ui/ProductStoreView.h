#pragma once
#include "game/ui/StoreView.h"

class CartControll;
class StoreCart;

// The product grid with the cart footer: a reopened shop starts with a new, empty cart.
class ProductStoreView : public StoreView {
    ENGINE_COMPONENT(ProductStoreView)
public:
    static void Reflect(engine::TypeBuilder<ProductStoreView>& t);

    engine::Ref<CartControll> Cart;

    void Refresh() override;
    void UpdateCartValue(StoreCart* cart);
};
