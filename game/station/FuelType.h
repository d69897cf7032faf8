#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/store/GeneralProduct.h"

// One fuel the station sells: its cost per unit (unitPrice), the player's sell price kept in the
// save, and its name and unit word. productId keys its cistern level and its price.
class FuelType : public GeneralProduct {
    ENGINE_ASSET(FuelType)
public:
    // Raised after the player stored a new sell price of that fuel.
    static inline engine::Event<FuelType*> MarketPriceChanged;

    std::string nameLocalizedString;  // text key of the display name
    std::string unitLocalizedString;  // text key of the unit word shown after amounts
    float MarketPrice = 2.99f;
    float PremiumPriceFactor = 1.01f;

    static void Reflect(engine::TypeBuilder<FuelType>& t);

    std::string GetName() override { return LocalizedName(); }
    int Id() const { return productId; }
    std::string LocalizedName() const;
    std::string LocalizedUnit() const;
    // Dollars per unit: the stored sell price, or the cost price while the player has set none.
    float MyStorePrice() const;
    void SetMyStorePrice(float price);
};
