/*
 * Answers whether a pump upgrade is owned and whether its requirements are met, and builds its
 * shop texts. Nothing is cached: ownership is looked up by productId in the saved list on each
 * call, so it changes as soon as the save does.
 */
#include "game/station/GasPumpUpgrade.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/FuelType.h"

ENGINE_REGISTER_ASSET(GasPumpUpgrade);

void GasPumpUpgrade::Reflect(engine::TypeBuilder<GasPumpUpgrade>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("FuelType", &GasPumpUpgrade::FuelType);
    t.Field("Level", &GasPumpUpgrade::Level);
    t.Field("RequiredStoreLevel", &GasPumpUpgrade::RequiredStoreLevel);
    t.Field("requiredFuelSupplyLicenses", &GasPumpUpgrade::requiredFuelSupplyLicenses);
    t.Field("requiredGasPumpUpgrades", &GasPumpUpgrade::requiredGasPumpUpgrades);
}

std::string GasPumpUpgrade::GetName() {
    // Level counts from zero but is shown from one, so Level 0 reads as 1.
    return fmt::format("{0}: {1} {2}", LocalizationManager::GetLocalizedString("UI_GAS_PUMP_UPGRADE_TITLE"),
                       FuelType ? FuelType->LocalizedName() : std::string(), Level + 1);
}

bool GasPumpUpgrade::IsUnlocked() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return false;
    const auto ids = saver->GetUnlockedGasPumpsUpgrades();
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

bool GasPumpUpgrade::IsAvailableToBuy() {
    DataSaver* saver = DataSaver::Instance;
    // Price and ownership are not tested here, so an owned upgrade can still return true; a buyer
    // has to check both as well.
    if (!saver || saver->GetStoreLevel() < RequiredStoreLevel) return false;
    // Each listed licence and upgrade must be unlocked. Empty lists count as met and null entries
    // are skipped.
    for (FuelSupplyLicenseData* l : requiredFuelSupplyLicenses)
        if (l && !l->IsUnlocked()) return false;
    for (GasPumpUpgrade* u : requiredGasPumpUpgrades)
        if (u && !u->IsUnlocked()) return false;
    return true;
}

std::string GasPumpUpgrade::GetDescription() const { return LocalizationManager::GetLocalizedString("UI_GAS_PUMP_UPGRADE_DESC"); }
