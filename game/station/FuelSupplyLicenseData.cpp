/*
 * Keeps a fuel licence's owned state in the save under productId; without a DataSaver it reads as
 * locked.
 */
#include "game/station/FuelSupplyLicenseData.h"

#include "game/core/save/DataSaver.h"
#include "game/station/FuelSupplyManager.h"

ENGINE_REGISTER_ASSET(FuelSupplyLicenseData);

void FuelSupplyLicenseData::Reflect(engine::TypeBuilder<FuelSupplyLicenseData>& t) { t.Inherit<LicenseData>(); }

bool FuelSupplyLicenseData::IsUnlocked() {
    DataSaver* saver = DataSaver::Instance;
    return saver && saver->IsFuelSupplyLicenseUnlocked(productId);
}

void FuelSupplyLicenseData::SetUnlocked() {
    if (DataSaver* saver = DataSaver::Instance) saver->SetFuelSupplyLicenseUnlocked(productId);
}

// Goes through UnlockLicense, which calls SetUnlocked and then updates cisterns and orders;
// SetUnlocked alone only writes to the save.
void FuelSupplyLicenseData::Unlock() {
    if (FuelSupplyManager* manager = FuelSupplyManager::Instance) manager->UnlockLicense(this);
}
