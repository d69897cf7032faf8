#pragma once
#include "game/ui/BaseProductEntry.h"

// A product or furniture card: adds the maker, the storage it goes in and the units per box, and
// a lock over items whose licence is not bought yet.
class ProductEntry : public BaseProductEntry {
    ENGINE_COMPONENT(ProductEntry)
public:
    static void Reflect(engine::TypeBuilder<ProductEntry>& t);

    engine::Ref<engine::Text> ProductProducer;
    engine::Ref<engine::Text> Display;
    engine::Ref<engine::Text> BoxAmount;
    engine::Ref<engine::GameObject> LockedView;
    engine::Ref<engine::Text> LockedInfo;

    void ShowLocked(bool flag) override;
    void UpdateCurrentProductData() override;
};
