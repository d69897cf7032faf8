#pragma once
#include "game/store/LicenseData.h"

// A licence that unlocks shelf products; bought licences are listed in the save.
class ProductLicenseData : public LicenseData {
    ENGINE_ASSET(ProductLicenseData)
public:
    static void Reflect(engine::TypeBuilder<ProductLicenseData>& t) { t.Inherit<LicenseData>(); }

    bool IsUnlocked() override;
    void SetUnlocked() override;
    void Unlock() override;
};
