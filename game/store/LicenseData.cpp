/*
 * Exposes the licence fields and compares store levels: a requirement of 2 is met from level 2 on,
 * and fails without a saver.
 */
#include "game/store/LicenseData.h"

#include "game/core/save/DataSaver.h"

void LicenseData::Reflect(engine::TypeBuilder<LicenseData>& t) {
    t.Inherit<GeneralProduct>();
    t.Field("requiredStoreLevel", &LicenseData::requiredStoreLevel);
    t.Field("licensedProducts", &LicenseData::licensedProducts);
}

bool LicenseData::HasRequiredStoreLevel() {
    DataSaver* saver = DataSaver::Instance;
    return saver && saver->GetStoreLevel() >= requiredStoreLevel;
}
