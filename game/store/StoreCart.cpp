#include "game/store/StoreCart.h"

#include "game/store/GeneralProduct.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductData.h"

void StoreCart::AddToCart(GeneralProduct* item, int amount) {
    if (!item) return;
    if (CartEntry* line = FindEntry(item)) {
        line->amount += amount;
        return;
    }
    CartEntry line;
    line.product = item;
    line.productType = dynamic_cast<ProductData*>(item) ? ProductType::StoreProduct : ProductType::Furniture;
    line.productId = item->productId;
    line.amount = amount;
    entries.push_back(line);
}

CartEntry* StoreCart::FindEntry(GeneralProduct* item) {
    for (CartEntry& line : entries)
        if (line.product == item) return &line;
    return nullptr;
}

float StoreCart::GetPrice() const {
    float total = 0.f;
    for (const CartEntry& line : entries)
        if (line.product) total += line.product->GetBoxPrice() * static_cast<float>(line.amount);
    return total;
}

int StoreCart::GetProductsCount() const {
    int count = 0;
    for (const CartEntry& line : entries) count += line.amount;
    return count;
}

void StoreCart::ConfirmNewOrders() {
    if (OrdersManager* orders = OrdersManager::Instance) orders->AddOrders(entries);
}
