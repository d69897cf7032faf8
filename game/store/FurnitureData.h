#pragma once
#include <string>

#include "game/store/GeneralProduct.h"
#include "game/store/StorageType.h"

// A buyable furniture piece: what it holds and how high products hop onto it.
class FurnitureData : public GeneralProduct {
    ENGINE_ASSET(FurnitureData)
public:
    std::string furnitureName = "Shelf";
    ::StorageType storageType = ::StorageType::Shelf;  // None for furniture without products
    float productJumpHeight = 0.1f;

    static void Reflect(engine::TypeBuilder<FurnitureData>& t);
    std::string GetName() override { return furnitureName; }
};
