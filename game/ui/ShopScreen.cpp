#include "game/ui/ShopScreen.h"

ENGINE_REGISTER_COMPONENT(ShopScreen);

void ShopScreen::Reflect(engine::TypeBuilder<ShopScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Method("Close", &ShopScreen::Close);
}
void ShopScreen::Show() { BaseUIScreen::Show(); }
void ShopScreen::InitStoreProducts(const std::vector<ProductData*>&) {}
void ShopScreen::InitFurnitureProducts(const std::vector<FurnitureData*>&) {}
void ShopScreen::InitLicesnes(const std::vector<ProductLicenseData*>&) {}
void ShopScreen::InitSections(const std::vector<SectionData*>&) {}
void ShopScreen::RefreshStoreProducts(const std::vector<GeneralProduct*>&) {}
void ShopScreen::UpdateCartValue(StoreCart*) {}
void ShopScreen::ForceTab(int tab) { forcedTab = tab; }
void ShopScreen::ShowBank() {
    bankShown = true;
    if (!IsVisible()) BaseUIScreen::Show();
}
void ShopScreen::Close() { Hide(); }
