#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/store/IBuyable.h"

// Base of every catalogue item (products, furniture, licences, station goods): read-only data
// authored as assets. Its model and picture are loaded by name on first use and cached.
class GeneralProduct : public engine::Asset, public IBuyable {
public:
    static constexpr const char* kTypeName = "GeneralProduct";
    static constexpr const char* baseProductsPath = "_Prefabs/";
    static constexpr const char* baseSpritePath = "_Sprites/";

    int productId = 0;
    engine::Ref<engine::GameObject> cardboxPrefab;  // the delivery box the item arrives in
    std::string productPrefabName;
    std::string spritePathName;
    float unitPrice = 0.99f;
    int boxNumber = 12;
    engine::Ref<engine::GameObject> loadedPrefab;  // cache, not authored
    engine::Sprite* productSprite = nullptr;        // cache, not authored

    static void Reflect(engine::TypeBuilder<GeneralProduct>& t);

    float GetPrice() override { return unitPrice; }
    virtual bool IsUnlocked() { return true; }
    std::string GetName() override = 0;

    // The item's model template, loaded from "_Prefabs/" + productPrefabName; null (and logged)
    // when there is none, in which case the next call tries again.
    engine::GameObject* ProductPrefab();
    // The item's picture from "_Sprites/" + spritePathName, cached even when missing.
    engine::Sprite* ProductSprite();

    float GetBoxPrice() const { return unitPrice * static_cast<float>(boxNumber); }
    int ProductId() const { return productId; }
    engine::GameObject* CardboxPrefab() const { return cardboxPrefab.Get(); }
    int AmountInBox() const { return boxNumber; }

private:
    bool spriteLoaded = false;
};
