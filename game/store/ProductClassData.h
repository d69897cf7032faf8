#pragma once
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// The kind of a product (milk, cereal...); its name key is the product's display name.
class ProductClassData : public engine::Asset {
    ENGINE_ASSET(ProductClassData)
public:
    std::string productClassName = "Cereal";

    static void Reflect(engine::TypeBuilder<ProductClassData>& t);
    const std::string& ProductClassName() const { return productClassName; }
};
