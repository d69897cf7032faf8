#pragma once
#include <tuple>

#include "game/core/save/SaveRecord.h"
#include "game/store/ProductType.h"

class GeneralProduct;

// One order line: a catalogue item and a number of boxes, first in the shop's cart, then a
// pending stock order counted down to its delivery. The catalogue item itself is not saved:
// after loading, the line finds it again by type and id.
class CartEntry : public SaveRecord {
    SAVE_RECORD(CartEntry)
public:
    GeneralProduct* product = nullptr;  // run-time link, restored by SetProduct
    ::ProductType productType = ::ProductType::StoreProduct;
    int productId = 0;
    float remainingOrderTime = 0.f;  // seconds until delivery
    int amount = 0;                  // boxes

    CartEntry() = default;
    // A line of `amount` boxes of `item`; goods for the shelves are StoreProduct, anything else
    // Furniture.
    CartEntry(GeneralProduct* item, int amount);

    // Relinks `product` from the catalogue after loading (none when the id names no item).
    void SetProduct();
    // The box price of the item times the boxes; 0 without an item.
    float GetPrice() const;
    void Increase(int n) { amount += n; }
    // Lowers the remaining time, not below 0; true when the line is due.
    bool DecreaseTime(float seconds);
    void SetOrderTime(float seconds) { remainingOrderTime = seconds; }

    int Amount() const { return amount; }
    ::ProductType ProductType() const { return productType; }
    GeneralProduct* Product() const { return product; }
    float RemainingOrderTime() const { return remainingOrderTime; }

    static constexpr auto Fields() {
        return std::tuple{Field("productType", &CartEntry::productType), Field("productId", &CartEntry::productId),
                          Field("remainingOrderTime", &CartEntry::remainingOrderTime), Field("amount", &CartEntry::amount)};
    }
};
