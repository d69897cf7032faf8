#pragma once
#include <vector>

#include "game/ui/BaseUIScreen.h"

class ProductData;
class FurnitureData;
class ProductLicenseData;
class SectionData;
class GeneralProduct;
class StoreCart;

// Not built yet: the in-store computer. Stands in as an empty view with empty grids.
class ShopScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ShopScreen)
public:
    static void Reflect(engine::TypeBuilder<ShopScreen>& t);
    void Show() override;
    void InitStoreProducts(const std::vector<ProductData*>& products);
    void InitFurnitureProducts(const std::vector<FurnitureData*>& products);
    void InitLicesnes(const std::vector<ProductLicenseData*>& licenses);
    void InitSections(const std::vector<SectionData*>& secs);
    void RefreshStoreProducts(const std::vector<GeneralProduct*>& products);
    void UpdateCartValue(StoreCart* cart);
    void ForceTab(int tab);
    void ShowBank();
    void Close();
    int forcedTab = -1;
    bool bankShown = false;
};
