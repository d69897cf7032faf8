#pragma once
#include <vector>

#include "game/ui/BaseProductEntry.h"

class LicenseData;
class LicenseRowProduct;

// A licence card: the items it unlocks, its price and the store level it needs; bought at once.
class LicenseStoreEntry : public BaseProductEntry {
    ENGINE_COMPONENT(LicenseStoreEntry)
public:
    static void Reflect(engine::TypeBuilder<LicenseStoreEntry>& t);

    engine::Ref<engine::RectTransform> ProductsParent;
    engine::Ref<engine::GameObject> RowPrefab;
    engine::Ref<engine::Text> RequiredLevel;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> OwnedObject;
    LicenseData* licenseData = nullptr;
    std::vector<engine::Ref<LicenseRowProduct>> productsRows;

    void Init(GeneralProduct* product) override;
    void ShowLocked(bool flag) override;
    void UpdateCurrentProductData() override;
    void UpdatePrice() override {}
    void UpdateAmount() override {}
    void AddToCart() override;
    void UpdateUnlocked(bool flag);
};
