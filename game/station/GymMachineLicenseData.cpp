#include "game/station/GymMachineLicenseData.h"

#include "game/core/save/DataSaver.h"
#include "game/station/GymMachineManager.h"

ENGINE_REGISTER_ASSET(GymMachineLicenseData);

void GymMachineLicenseData::Reflect(engine::TypeBuilder<GymMachineLicenseData>& t) { t.Inherit<LicenseData>(); }

// Kept in the save like the product licences: a licence that stored nothing would take the
// player's money and leave its machines locked for good.
bool GymMachineLicenseData::IsUnlocked() {
    DataSaver* saver = DataSaver::Instance;
    return saver && saver->IsGymMachineLicenseUnlocked(productId);
}

void GymMachineLicenseData::SetUnlocked() {
    if (DataSaver* saver = DataSaver::Instance) saver->SetGymMachineLicenseUnlocked(productId);
}

void GymMachineLicenseData::Unlock() {
    if (GymMachineManager* manager = GymMachineManager::Instance) manager->UnlockLicense(this);
}
