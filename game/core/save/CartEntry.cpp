/*
 * Builds order lines from catalogue items, prices them, counts them down, and finds a loaded
 * line's item again by its saved type and id.
 */
#include "game/core/save/CartEntry.h"

#include <algorithm>

#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"

// A null item fails the cast too, giving a Furniture line with id 0.
CartEntry::CartEntry(GeneralProduct* item, int amount)
    : product(item),
      productType(dynamic_cast<ProductData*>(item) ? ::ProductType::StoreProduct : ::ProductType::Furniture),
      productId(item ? item->productId : 0),
      amount(amount) {}

float CartEntry::GetPrice() const { return product ? product->GetBoxPrice() * static_cast<float>(amount) : 0.f; }

bool CartEntry::DecreaseTime(float seconds) {
    remainingOrderTime = std::max(0.f, remainingOrderTime - seconds);
    return remainingOrderTime <= 0.f;
}

void CartEntry::SetProduct() {
    // Cleared first, so without its manager the line has no item and costs 0.
    product = nullptr;
    if (productType == ::ProductType::Furniture) {
        if (FurnitureManager* fm = FurnitureManager::Instance) product = fm->GetFurnitureDataById(productId);
    } else {
        if (ProductManager* pm = ProductManager::Instance) product = pm->GetProductData(productId);
    }
}
