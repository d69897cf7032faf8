/*
 * Keeps a licence's unlocked state in the save under its product id. Unlock goes through
 * ProductManager, which calls SetUnlocked and then tells the shop and the listeners.
 */
#include "game/store/ProductLicenseData.h"

#include "game/core/save/DataSaver.h"
#include "game/store/ProductManager.h"

ENGINE_REGISTER_ASSET(ProductLicenseData);

bool ProductLicenseData::IsUnlocked() {
    DataSaver* saver = DataSaver::Instance;
    return saver && saver->IsLicenseUnlocked(productId);
}

void ProductLicenseData::SetUnlocked() {
    if (DataSaver* saver = DataSaver::Instance) saver->SetLicenseUnlocked(productId);
}

void ProductLicenseData::Unlock() {
    if (ProductManager* pm = ProductManager::Instance) pm->UnlockLicense(this);
}
