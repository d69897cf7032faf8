#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

class GeneralProduct;
class BaseProductEntry;

// A scrolled grid of catalogue cards, three to a row, made once from an entry template.
class StoreView : public engine::Behaviour {
    ENGINE_COMPONENT(StoreView)
public:
    static void Reflect(engine::TypeBuilder<StoreView>& t);

    engine::Ref<engine::RectTransform> ContentCotainer;
    engine::Ref<engine::RectTransform> ProductParent;
    engine::Ref<engine::GameObject> ProductEntryPrefab;
    float entryHeight = 424.f;
    float padding = 80.f;
    float extraHeight = 0.f;

    virtual void Refresh();
    virtual void PopulateWithProducts(const std::vector<GeneralProduct*>& products);
    virtual void RefreshProductStates(const std::vector<GeneralProduct*>& products);
    virtual float CalculateHeight(int number) const;
    void ResetView();

    // The cards made so far, in grid order.
    std::vector<BaseProductEntry*> Entries() const;
};
