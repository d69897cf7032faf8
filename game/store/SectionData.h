#pragma once
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "game/store/IBuyable.h"

// One buyable store section; sections are bought in sectionId order and each moves the wall.
class SectionData : public engine::Asset, public IBuyable {
    ENGINE_ASSET(SectionData)
public:
    int sectionId = 0;
    float price = 750.f;
    int requiredStoreLevel = 5;

    static void Reflect(engine::TypeBuilder<SectionData>& t);

    float GetPrice() override { return price; }
    std::string GetName() override;  // "Section N", localized

    bool IsUnlocked();       // already bought
    bool HasEnoughLevel();   // the store level is reached
    bool HasEnoughSection(); // every earlier section is bought
    bool IsAvailable() { return HasEnoughLevel() && HasEnoughSection(); }
};
