#pragma once
#include <string>
#include <vector>

#include "game/store/GeneralProduct.h"

// A licence bought with dollars that unlocks a group of catalogue items. Its id is productId,
// its price unitPrice.
class LicenseData : public GeneralProduct {
public:
    static constexpr const char* kTypeName = "LicenseData";
    int requiredStoreLevel = 2;  // zero-based store level
    std::vector<GeneralProduct*> licensedProducts;

    static void Reflect(engine::TypeBuilder<LicenseData>& t);

    bool IsUnlocked() override { return false; }
    std::string GetName() override { return "UI_LICENSE"; }
    virtual void SetUnlocked() {}
    virtual void Unlock() = 0;

    int LicenseId() const { return productId; }
    bool HasRequiredStoreLevel();
};
