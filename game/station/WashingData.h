#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "game/store/ProductData.h"

// The car wash's price: one price for every bay, set in the price editor through a bay's price
// tag. It is kept with the product prices under the wash's own id, which lies in a range of ids
// that no shelf product may take, so the wash price and a product's price can never share a key.
class WashingData : public ProductData {
    ENGINE_ASSET(WashingData)
public:
    // Raised after a new wash price was stored.
    static inline engine::Event<> PriceChanged;

    // Ids reserved for the car wash's prices.
    static constexpr int kFirstWashingId = 9000;
    static constexpr int kLastWashingId = 9999;
    static bool IsWashingId(int id) { return id >= kFirstWashingId && id <= kLastWashingId; }

    static void Reflect(engine::TypeBuilder<WashingData>& t);

    std::string GetName() override { return {}; }
    float MyStorePrice() override;
    void MyStorePrice(float value) override;

    // What a helped driver pays: the price to the cent, halves to even.
    float PaymentAmount();

    // Checked once the catalogue is loaded: the wash's id must lie in the wash range, and no
    // product may use an id of that range. A product in the range is reported; with a wash id
    // outside the range or taken by a product, the wash price is not stored at all (the unit
    // price applies) rather than overwrite or follow that product's price.
    bool CheckPriceKey(const std::map<int, ProductData*>& products);
    bool PriceKeyChecked() const { return priceKeyValid; }

private:
    bool priceKeyValid = true;
};
