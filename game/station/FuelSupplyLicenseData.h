#pragma once
#include "game/store/LicenseData.h"

// A fuel supplier's licence: its licensed products are fuel orders. The starter licence (id 0)
// counts as owned until the save lists any other.
class FuelSupplyLicenseData : public LicenseData {
    ENGINE_ASSET(FuelSupplyLicenseData)
public:
    static void Reflect(engine::TypeBuilder<FuelSupplyLicenseData>& t);

    std::string GetName() override { return "UI_FUEL_SUPPLY_LICENSE"; }
    bool IsUnlocked() override;
    void SetUnlocked() override;
    void Unlock() override;
};
