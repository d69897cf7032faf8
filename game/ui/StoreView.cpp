#include "game/ui/StoreView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ui/BaseProductEntry.h"

ENGINE_REGISTER_COMPONENT(StoreView);

void StoreView::Reflect(engine::TypeBuilder<StoreView>& t) {
    t.Field("ContentCotainer", &StoreView::ContentCotainer);
    t.Field("ProductParent", &StoreView::ProductParent);
    t.Field("ProductEntryPrefab", &StoreView::ProductEntryPrefab);
    t.Field("entryHeight", &StoreView::entryHeight);
    t.Field("padding", &StoreView::padding);
    t.Field("extraHeight", &StoreView::extraHeight);
}

void StoreView::Refresh() { ResetView(); }

void StoreView::ResetView() {
    if (!ContentCotainer) return;
    glm::vec2 p = ContentCotainer->anchoredPosition();
    ContentCotainer->SetAnchoredPosition({p.x, 0.f});
}

float StoreView::CalculateHeight(int number) const {
    int rows = number / 3 + (number % 3 != 0 ? 1 : 0);
    return entryHeight * static_cast<float>(rows) + padding;
}

void StoreView::PopulateWithProducts(const std::vector<GeneralProduct*>& products) {
    if (ContentCotainer) {
        float height = ContentCotainer->rect().height;
        ContentCotainer->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                                   height + CalculateHeight(static_cast<int>(products.size())) + extraHeight);
    }
    if (!ProductEntryPrefab || !ProductParent) {
        engine::Log::Error("A shop grid has no entry template or parent");
        return;
    }
    // The cards wake together: waking the world once per card made a grid of 200 cost the square.
    std::vector<engine::GameObject*> cards;
    cards.reserve(products.size());
    engine::World* world = engine::World::Current();
    if (world) world->SuspendActivation();
    for (std::size_t i = 0; i < products.size(); ++i)
        cards.push_back(engine::Instantiate(ProductEntryPrefab.Get(), ProductParent->transform()));
    if (world) world->ResumeActivation();
    for (std::size_t i = 0; i < products.size(); ++i)
        if (auto* entry = cards[i] ? cards[i]->GetComponent<BaseProductEntry>() : nullptr) entry->Init(products[i]);
}

void StoreView::RefreshProductStates(const std::vector<GeneralProduct*>& products) {
    std::vector<BaseProductEntry*> entries = Entries();
    for (GeneralProduct* product : products)
        for (BaseProductEntry* entry : entries)
            if (entry->currentProduct == product) entry->UpdateData();
}

std::vector<BaseProductEntry*> StoreView::Entries() const {
    std::vector<BaseProductEntry*> out;
    if (!ProductParent) return out;
    for (engine::Transform* child : ProductParent->transform()->children())
        if (auto* e = child->gameObject()->GetComponent<BaseProductEntry>()) out.push_back(e);
    return out;
}
