#include "game/store/ShopProduct.h"

#include "game/store/ProductData.h"

ENGINE_REGISTER_COMPONENT(ShopProduct);

void ShopProduct::Reflect(engine::TypeBuilder<ShopProduct>& t) { t.Field("jumpTime", &ShopProduct::jumpTime); }

void ShopProduct::SetCurrentPrice() {
    if (productData) currentPrice = productData->MyStorePrice();
}
