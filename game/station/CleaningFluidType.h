#pragma once
#include <string>

#include "game/store/GeneralProduct.h"

// The car wash's consumable. Its stock lives in the save under its id, which is also its
// position in the car wash's list, and never goes past maxCapacity.
class CleaningFluidType : public GeneralProduct {
    ENGINE_ASSET(CleaningFluidType)
public:
    float maxCapacity = 100.f;
    std::string nameLocalizedString;
    std::string unitLocalizedString;
    float MarketPrice = 2.99f;
    float PremiumPriceFactor = 1.01f;

    static void Reflect(engine::TypeBuilder<CleaningFluidType>& t);

    std::string GetName() override { return LocalizedName(); }
    int Id() const { return productId; }
    float MaxCapacity() const { return maxCapacity; }
    std::string LocalizedName() const;
    std::string LocalizedUnit() const;

    float GetAmount() const;
    void AddAmount(float amount);
    void DecreaseAmount(float amount);

private:
    void StoreAmount(float amount);
};
