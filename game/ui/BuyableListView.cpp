/*
 * Builds one row per buyable from a prefab and refreshes the rows on request. Init discards the
 * old rows, sizes the content, creates the new rows in one batch and then binds each to its item;
 * UpdateState later goes through the bound rows. The buyables are passed to the rows as raw
 * pointers.
 */
#include "game/ui/BuyableListView.h"

#include "engine/core/ActivationBatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ui/IUpdatable.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(BuyableListView);

void BuyableListView::Reflect(engine::TypeBuilder<BuyableListView>& t) {
    t.Field("ProductParent", &BuyableListView::ProductParent);
    t.Field("ProductEntryPrefab", &BuyableListView::ProductEntryPrefab);
    t.Field("ContentCotainer", &BuyableListView::ContentCotainer);
    t.Field("ResetScrollY", &BuyableListView::ResetScrollY);
}

namespace {
// Returns the first match among the object's own components, or null; children are not searched.
IUpdatable* FindUpdatable(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (auto* u = dynamic_cast<IUpdatable*>(c.get())) return u;
    return nullptr;
}
}  // namespace

void BuyableListView::Init(const std::vector<IBuyable*>& buyables) {
    // Rows of an earlier Init would stay in the list and still answer taps for items no longer
    // listed.
    for (auto& row : rows_)
        if (engine::GameObject* go = row.Get()) engine::Destroy(go);
    rows_.clear();
    updatables.clear();
    updatableRows_.clear();
    // The old rows are already gone here, so a missing template or parent leaves an empty list.
    if (!ProductEntryPrefab || !ProductParent) {
        engine::Log::Error("A shop list has no row template or parent");
        return;
    }
    ShopText::FitListHeight(ContentCotainer.Get(), ProductEntryPrefab.Get(), ProductParent->transform(),
                            static_cast<int>(buyables.size()));
    // The rows wake together (one walk for the list instead of one per row), then each is filled.
    std::vector<engine::GameObject*> made;
    made.reserve(buyables.size());
    {
        // The inner scope ends the batch before the loop that fills the rows.
        engine::ActivationBatch batch;
        for (std::size_t i = 0; i < buyables.size(); ++i)
            made.push_back(engine::Instantiate(ProductEntryPrefab.Get(), ProductParent->transform()));
    }
    for (std::size_t i = 0; i < buyables.size(); ++i) {
        engine::GameObject* go = made[i];
        rows_.emplace_back(go);
        if (IUpdatable* u = FindUpdatable(go)) {
            u->Init(buyables[i]);
            // Both lists grow together, so one index means the same row in each. If the second of
            // 3 rows has no IUpdatable, rows_ holds 3 entries and these hold 2, with index 1
            // standing for the third row.
            updatables.push_back(u);
            updatableRows_.emplace_back(go);
        }
    }
}

void BuyableListView::UpdateState() {
    // The updatables are raw pointers into the rows, so each row's reference is tested before its
    // pointer is used.
    for (std::size_t i = 0; i < updatables.size(); ++i)
        if (i < updatableRows_.size() && updatableRows_[i]) updatables[i]->UpdateState();
    if (ResetScrollY && ContentCotainer) {
        // Just the vertical offset goes back to 0; the horizontal one is kept.
        glm::vec2 p = ContentCotainer->anchoredPosition();
        ContentCotainer->SetAnchoredPosition({p.x, 0.f});
    }
}
