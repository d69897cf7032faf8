#pragma once
#include "game/store/LicenseData.h"

// The equipment licence: its licensed products are gym machines. Bought licences are listed in
// the save under their own name, apart from the product licences.
class GymMachineLicenseData : public LicenseData {
    ENGINE_ASSET(GymMachineLicenseData)
public:
    static void Reflect(engine::TypeBuilder<GymMachineLicenseData>& t);

    std::string GetName() override { return "UI_EQUIPMENT_LICENSE"; }
    bool IsUnlocked() override;
    void SetUnlocked() override;
    void Unlock() override;
};
