/*
 * Exposes the authored fields shared by all catalogue items and loads an item's model and picture
 * when first asked for. Both build their path from a fixed folder and the authored name.
 */
#include "game/store/GeneralProduct.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

void GeneralProduct::Reflect(engine::TypeBuilder<GeneralProduct>& t) {
    t.Field("productId", &GeneralProduct::productId);
    t.Field("cardboxPrefab", &GeneralProduct::cardboxPrefab);
    t.Field("productPrefabName", &GeneralProduct::productPrefabName);
    t.Field("spritePathName", &GeneralProduct::spritePathName);
    t.Field("unitPrice", &GeneralProduct::unitPrice);
    t.Field("boxNumber", &GeneralProduct::boxNumber);
}

engine::GameObject* GeneralProduct::ProductPrefab() {
    if (engine::GameObject* cached = loadedPrefab.Get()) return cached;
    // A productPrefabName of "Shelf" gives "_Prefabs/Shelf".
    std::string path = std::string(baseProductsPath) + productPrefabName;
    engine::Log::Info("load Prefab from path: " + path);
    engine::GameObject* prefab = engine::AssetDatabase::LoadPrefab(path);
    loadedPrefab = prefab;
    return prefab;
}

engine::Sprite* GeneralProduct::ProductSprite() {
    // A failed load and one not yet tried both leave productSprite null; spriteLoaded tells them
    // apart.
    if (productSprite || spriteLoaded) return productSprite;
    productSprite = engine::Sprite::Load(std::string(baseSpritePath) + spritePathName);
    spriteLoaded = true;
    return productSprite;
}
