#pragma once
#include <array>
#include <string>

#include "game/store/GeneralProduct.h"
#include "game/store/ShelfPlacingType.h"
#include "game/store/StorageType.h"

class ProductClassData;
class ProductProducerData;
class ProductLicenseData;

// A shelf product: its kind, brand, shelf layout, storage, market price and the factors the
// price editor and the customers apply. The player's sell price lives in the save.
class ProductData : public GeneralProduct {
    ENGINE_ASSET(ProductData)
public:
    // Localization keys of the storage names, indexed by StorageType.
    static constexpr std::array<const char*, 5> storageTypeNames = {"FURNITURE_SHELF", "FURNITURE_FRIDGE", "FURNITURE_FREEZER",
                                                                    "FURNITURE_SHELF", "FURNITURE_TIRE_RIM_RACK"};

    ProductClassData* productClass = nullptr;
    ProductProducerData* productProducer = nullptr;
    ShelfPlacingType shelfPlacingType = ShelfPlacingType::Default_Front_4x3x1;
    float marketPrice = 2.99f;
    ::StorageType storageType = ::StorageType::Shelf;
    float premiumPriceFactor = 1.01f;
    float premiumCountFactor = 1.0f;
    float maxPriceFactor = 1.5f;
    float affordableFactor = 2.0f;
    ProductLicenseData* productLicense = nullptr;  // set when the catalogue is listed, not authored

    static void Reflect(engine::TypeBuilder<ProductData>& t);

    std::string GetName() override;  // the class name key
    bool IsUnlocked() override;

    // The sell price: the saved price, or the unit price while none is set.
    virtual float MyStorePrice();
    // Stores a new sell price and writes the file at once.
    virtual void MyStorePrice(float value);

    // Customers accept the sell price when it is below affordableFactor x marketPrice.
    bool HasAvailablePrice();
    std::string GetDestinationLabel();
    std::string StorageTypeName();
    std::string ProductProducerName() const;
    std::string ProductClassName() const;

    float GetProductBuyWeight();
    int GetPremiumValue(float value) const;
    float MaxValue() const { return maxPriceFactor * marketPrice; }
    int MaxPremiumValue() const { return GetPremiumValue(MaxValue()); }
    void SetRandomPremiumCountFactor(float min, float max);
};
