/*
 * Answers what a product costs, where it is stored and how customers weigh its price. The sell
 * price goes through the two MyStorePrice methods to and from the save, keyed by productId, while
 * the market price and the factors are held here. The affordability test and the buy weight both
 * start from MyStorePrice, so a new sell price affects them at once.
 */
#include "game/store/ProductData.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/EnumRegistry.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/ProductClassData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/ProductProducerData.h"

ENGINE_REGISTER_ASSET(ProductData);

ENGINE_REGISTER_ENUM(StorageType, {{"Shelf", StorageType::Shelf},
                                   {"Fridge", StorageType::Fridge},
                                   {"Freezer", StorageType::Freezer},
                                   {"None", StorageType::None},
                                   {"TiresAndRimsRack", StorageType::TiresAndRimsRack}});
ENGINE_REGISTER_ENUM(ShelfPlacingType, {{"Default_Front_4x3x1", ShelfPlacingType::Default_Front_4x3x1},
                                        {"Front_2x2x3", ShelfPlacingType::Front_2x2x3},
                                        {"Front_3x2x1", ShelfPlacingType::Front_3x2x1},
                                        {"Front_6x2x1", ShelfPlacingType::Front_6x2x1},
                                        {"Front_4x2x1", ShelfPlacingType::Front_4x2x1},
                                        {"Front_5x1x2", ShelfPlacingType::Front_5x1x2},
                                        {"Front_5x1x1", ShelfPlacingType::Front_5x1x1},
                                        {"Front_7x1x1", ShelfPlacingType::Front_7x1x1},
                                        {"Front_7x2x1", ShelfPlacingType::Front_7x2x1},
                                        {"Front_7x1x1_Broken", ShelfPlacingType::Front_7x1x1_Broken},
                                        {"Front_7x1x1_Rotated", ShelfPlacingType::Front_7x1x1_Rotated},
                                        {"Front_5x2", ShelfPlacingType::Front_5x2}});

void ProductData::Reflect(engine::TypeBuilder<ProductData>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("productClass", &ProductData::productClass);
    t.Field("productProducer", &ProductData::productProducer);
    t.Field("shelfPlacingType", &ProductData::shelfPlacingType);
    t.Field("marketPrice", &ProductData::marketPrice);
    t.Field("storageType", &ProductData::storageType);
    t.Field("premiumPriceFactor", &ProductData::premiumPriceFactor);
    t.Field("premiumCountFactor", &ProductData::premiumCountFactor);
    t.Field("maxPriceFactor", &ProductData::maxPriceFactor);
    t.Field("affordableFactor", &ProductData::affordableFactor);
}

std::string ProductData::GetName() { return ProductClassName(); }

// A product with no licence linked counts as unlocked. ProductManager::LoadAllProducts makes that
// link, so the answer can change once it has run.
bool ProductData::IsUnlocked() { return productLicense == nullptr || productLicense->IsUnlocked(); }

float ProductData::MyStorePrice() {
    DataSaver* saver = DataSaver::Instance;
    // Without a saver the price reads as 0 and takes the same way out as an unset one. The unit
    // price is returned unchecked.
    float saved = saver ? saver->GetProductPrice(productId) : 0.f;
    // A saved text that reads as no number, infinity or a price of 0 or below sets no price.
    if (!std::isfinite(saved) || saved <= 0.f) return unitPrice;
    return saved;
}

void ProductData::MyStorePrice(float value) {
    if (DataSaver* saver = DataSaver::Instance) saver->SetProductPrice(productId, value);
}

bool ProductData::HasAvailablePrice() { return MyStorePrice() < affordableFactor * marketPrice; }

std::string ProductData::GetDestinationLabel() {
    switch (storageType) {
        case ::StorageType::Shelf: return LocalizationManager::GetLocalizedString("HINT_PLACE_ON_THE_SHELF");
        case ::StorageType::Fridge: return LocalizationManager::GetLocalizedString("HINT_PLACE_IN_THE_FRIDGE");
        case ::StorageType::Freezer: return LocalizationManager::GetLocalizedString("HINT_PLACE_IN_THE_FREEZER");
        case ::StorageType::TiresAndRimsRack:
            return LocalizationManager::GetLocalizedString("HINT_PLACE_IN_THE_TIRE_RIM_RACK");
        // None breaks out to the empty string below, as does a value outside the enum.
        case ::StorageType::None: break;
    }
    return {};
}

std::string ProductData::StorageTypeName() {
    auto index = static_cast<std::size_t>(storageType);
    // A negative value turns into a huge index in the cast, so this one test catches both ends and
    // falls back to the shelf name.
    if (index >= storageTypeNames.size()) index = 0;
    return LocalizationManager::GetLocalizedString(storageTypeNames[index]);
}

std::string ProductData::ProductProducerName() const {
    // A product without a producer gives an empty name, not a failure.
    return productProducer ? productProducer->ProductProducerName() : std::string{};
}

std::string ProductData::ProductClassName() const { return productClass ? productClass->ProductClassName() : std::string{}; }

// The weight is 1 at the market price and falls as the sell price rises: with a market price of
// 2.99, selling at 5.98 gives 0.5.
float ProductData::GetProductBuyWeight() {
    float p = MyStorePrice();
    // Keeps the division below from meeting zero when the fallback unit price is 0 or less.
    if (p <= 0.f) p = 0.01f;
    return marketPrice / p;
}

// Counts up from 1 as the value passes the premium price. With the defaults that price is 1.01 x
// 2.99 = 3.02; a value of 4.485 is about 1.465 above it, doubled is 2.93, cut to 2, plus 1 gives
// 3. The cast cuts toward zero, and a value far enough below the premium price gives 0 or less.
int ProductData::GetPremiumValue(float value) const {
    return static_cast<int>(premiumCountFactor * 2.f * (value - premiumPriceFactor * marketPrice)) + 1;
}

void ProductData::SetRandomPremiumCountFactor(float min, float max) { premiumCountFactor = engine::Random::Range(min, max); }
