#pragma once
#include "game/core/save/SaveRecord.h"
#include "game/store/ProductType.h"

class GeneralProduct;

// One pending stock order line. The catalogue item itself is not saved: after loading, the line
// finds it again by type and id.
class CartEntry : public SaveRecord {
    SAVE_RECORD(CartEntry)
public:
    GeneralProduct* product = nullptr;  // run-time link, restored by SetProduct
    ::ProductType productType = ::ProductType::StoreProduct;
    int productId = 0;
    float remainingOrderTime = 0.f;  // seconds until delivery
    int amount = 0;                  // boxes

    // Relinks `product` from the catalogue after loading (none when the id names no item).
    void SetProduct();

    void Write(SaveWriter& out) const override;
    bool ReadField(std::string_view name, SaveReader& in) override;
};
