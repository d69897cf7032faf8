#include "game/ui/ShopScreen.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ShopScreen);

void ShopScreen::InitStoreProducts(const std::vector<ProductData*>&) {}
void ShopScreen::InitFurnitureProducts(const std::vector<FurnitureData*>&) {}
void ShopScreen::InitLicesnes(const std::vector<ProductLicenseData*>&) {}
