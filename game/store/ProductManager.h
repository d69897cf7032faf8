#pragma once
#include <vector>

#include "game/core/Singleton.h"

class ProductData;
class ProductLicenseData;

// Not built yet: the product catalogue and licences. Stands in with an empty catalogue.
class ProductManager : public Singleton<ProductManager> {
    ENGINE_COMPONENT(ProductManager)
public:
    std::vector<ProductLicenseData*> LicensedProducts;

    ProductData* GetProductData(int id);
    std::vector<ProductData*> LoadAllProducts();
};
