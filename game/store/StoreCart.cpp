#include "game/store/StoreCart.h"

#include "game/core/save/DataSaver.h"
#include "game/store/GeneralProduct.h"
#include "game/store/OrdersManager.h"

void StoreCart::AddToCart(GeneralProduct* item, int amount) {
    // A line of no boxes would still take a delivery slot ahead of the lines after it.
    if (!item || amount <= 0) return;
    if (CartEntry* line = FindEntry(item)) {
        line->Increase(amount);
        return;
    }
    entries.emplace_back(item, amount);
}

CartEntry* StoreCart::FindEntry(GeneralProduct* item) {
    for (CartEntry& line : entries)
        if (line.product == item) return &line;
    return nullptr;
}

float StoreCart::GetPrice() const {
    float total = 0.f;
    for (const CartEntry& line : entries) total += line.GetPrice();
    return total;
}

int StoreCart::GetProductsCount() const {
    int boxes = 0;
    for (const CartEntry& line : entries) boxes += line.amount;
    return boxes;
}

void StoreCart::ConfirmNewOrders() {
    // An empty cart is no purchase: counting it would lengthen the wait of every later delivery.
    if (entries.empty()) return;
    if (OrdersManager* orders = OrdersManager::Instance) orders->AddOrders(entries);
    entries.clear();
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseOrders(1);
}
