/*
 * Reopening resets the grid, has the product manager set up the cart, then passes that cart to the
 * footer for its count and price.
 */
#include "game/ui/ProductStoreView.h"

#include "game/store/ProductManager.h"
#include "game/store/StoreCart.h"
#include "game/ui/CartControll.h"

ENGINE_REGISTER_COMPONENT(ProductStoreView);

void ProductStoreView::Reflect(engine::TypeBuilder<ProductStoreView>& t) {
    t.Inherit<StoreView>();
    t.Field("Cart", &ProductStoreView::Cart);
}

void ProductStoreView::Refresh() {
    ResetView();
    ProductManager* pm = ProductManager::Instance;
    if (!pm) return;
    // Must run before GetStoreCart, so the footer shows the new cart's figures.
    pm->InitCart();
    UpdateCartValue(pm->GetStoreCart());
}

void ProductStoreView::UpdateCartValue(StoreCart* cart) {
    if (!Cart) return;
    if (cart) Cart->UpdateContent(cart->GetProductsCount(), cart->GetPrice());
    else Cart->UpdateContent(0, 0.f);
}
