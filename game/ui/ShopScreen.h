#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

class ProductData;
class FurnitureData;
class ProductLicenseData;

// Not built yet: the in-store computer. Stands in with empty grids.
class ShopScreen : public engine::Behaviour {
    ENGINE_COMPONENT(ShopScreen)
public:
    void InitStoreProducts(const std::vector<ProductData*>& products);
    void InitFurnitureProducts(const std::vector<FurnitureData*>& products);
    void InitLicesnes(const std::vector<ProductLicenseData*>& licenses);
};
