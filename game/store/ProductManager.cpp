#include "game/store/ProductManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ProductManager);

ProductData* ProductManager::GetProductData(int) { return nullptr; }
std::vector<ProductData*> ProductManager::LoadAllProducts() { return {}; }
