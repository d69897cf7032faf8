#pragma once
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// A product's brand, shown as it stands.
class ProductProducerData : public engine::Asset {
    ENGINE_ASSET(ProductProducerData)
public:
    std::string productProducerName = "Chokipik";

    static void Reflect(engine::TypeBuilder<ProductProducerData>& t);
    const std::string& ProductProducerName() const { return productProducerName; }
    // Authoring aid: takes the asset's own file name as the brand name.
    void GetProductProducerNameFromName() { productProducerName = assetName; }
};
