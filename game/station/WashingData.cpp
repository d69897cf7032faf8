/*
 * Serves the car wash's price from the product price storage while its id is accepted, and falls
 * back to the unit price otherwise. CheckPriceKey decides this for both accessors through one
 * flag, which starts out true, so the stored price applies until the check has run.
 */
#include "game/station/WashingData.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

ENGINE_REGISTER_ASSET(WashingData);

void WashingData::Reflect(engine::TypeBuilder<WashingData>& t) { t.Inherit<ProductData>(); }

float WashingData::MyStorePrice() {
    if (!priceKeyValid) return unitPrice;
    return ProductData::MyStorePrice();
}

void WashingData::MyStorePrice(float value) {
    if (priceKeyValid) ProductData::MyStorePrice(value);
    else engine::Log::Error(fmt::format("The wash price {} is not stored: its id {} is not a car-wash id", value, productId));
    // Raised for a refused price too; listeners that read the price again then get the unit price.
    PriceChanged.Invoke();
}

float WashingData::PaymentAmount() {
    // Works in double on whole cents: 0.125 becomes 12.5 and rounds to 12, giving 0.12, while
    // 0.375 becomes 37.5 and gives 0.38.
    return static_cast<float>(std::nearbyint(static_cast<double>(MyStorePrice()) * 100.0) / 100.0);
}

bool WashingData::CheckPriceKey(const std::map<int, ProductData*>& products) {
    for (const auto& [id, product] : products)
        if (IsWashingId(id) && product != this)
            engine::Log::Error(fmt::format("Product {} uses an id of the car wash's range {}-{}", id, kFirstWashingId, kLastWashingId));
    priceKeyValid = IsWashingId(productId);
    if (!priceKeyValid)
        engine::Log::Error(fmt::format("The car wash's id {} lies outside its range {}-{}; its price is not kept", productId,
                                       kFirstWashingId, kLastWashingId));
    else if (auto it = products.find(productId); it != products.end() && it->second != this) {
        engine::Log::Error(fmt::format("The car wash's id {} is a product's id; its price is not kept", productId));
        priceKeyValid = false;
    }
    return priceKeyValid;
}
