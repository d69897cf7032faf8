#pragma once
#include <string>
#include <vector>

#include "game/store/GeneralProduct.h"

class FuelType;
class FuelSupplyLicenseData;

// One pump level of one fuel, bought in the computer shop. Its id is kept in the saved list of
// unlocked upgrades; unitPrice is its price.
class GasPumpUpgrade : public GeneralProduct {
    ENGINE_ASSET(GasPumpUpgrade)
public:
    ::FuelType* FuelType = nullptr;
    int Level = 0;               // zero-based pump level it opens
    int RequiredStoreLevel = 0;  // zero-based store level
    std::vector<FuelSupplyLicenseData*> requiredFuelSupplyLicenses;
    std::vector<GasPumpUpgrade*> requiredGasPumpUpgrades;

    static void Reflect(engine::TypeBuilder<GasPumpUpgrade>& t);

    std::string GetName() override;
    bool IsUnlocked() override;
    bool IsAvailableToBuy();
    std::string GetDescription() const;
    const std::vector<FuelSupplyLicenseData*>& RequiredFuelSupplyLicenses() const { return requiredFuelSupplyLicenses; }
    const std::vector<GasPumpUpgrade*>& RequiredGasPumpUpgrades() const { return requiredGasPumpUpgrades; }
};
