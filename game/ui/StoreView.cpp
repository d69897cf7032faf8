/*
 * Builds a card grid bit by bit: a fill stores the item list and sizes the content for all its
 * rows, then cards are made from the front as the player scrolls down. cards_ and cardObjects_ run
 * parallel to the start of products_, so the number of cards is also the index of the next item to
 * make. Filling and scrolling both go through MakeCardsInView, which works out how many cards are
 * needed, and MakeCards, which adds the missing ones.
 */
#include "game/ui/StoreView.h"

#include <algorithm>
#include <cmath>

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

// A part-filled row counts as a whole one: 7 items make 3 rows, so 424 * 3 + 80 = 1352 with the
// default sizes.
float StoreView::CalculateHeight(int number) const {
    int rows = number / kColumns + (number % kColumns != 0 ? 1 : 0);
    return entryHeight * static_cast<float>(rows) + padding;
}

void StoreView::PopulateWithProducts(const std::vector<GeneralProduct*>& products) {
    for (auto& go : cardObjects_)
        if (go) engine::Destroy(go.Get());
    cardObjects_.clear();
    cards_.clear();
    products_ = products;
    if (ContentCotainer) {
        // Measured once, before the first resize. Later the rect already includes the grid, and
        // measuring it again would make the content taller with each fill.
        if (baseHeight_ < 0.f) baseHeight_ = ContentCotainer->rect().height;
        ContentCotainer->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                                   baseHeight_ + CalculateHeight(static_cast<int>(products.size())) + extraHeight);
    }
    if (!ProductEntryPrefab || !ProductParent) {
        engine::Log::Error("A shop grid has no entry template or parent");
        return;
    }
    // The flag keeps a refill from subscribing again, which would run the handler several times
    // per scroll.
    if (!listening_ && ContentCotainer) {
        scroll_ = ContentCotainer->GetComponentInParent<engine::ScrollRect>(true);
        if (scroll_) scroll_->onValueChanged.Subscribe(this, [this](glm::vec2) { MakeCardsInView(); });
        listening_ = true;
    }
    MakeCardsInView();
}

void StoreView::MakeCardsInView() {
    // Stops once all items have cards, and keeps a zero entryHeight out of the division below.
    if (cards_.size() >= products_.size() || entryHeight <= 0.f) return;
    float offset = ContentCotainer ? std::max(0.f, ContentCotainer->anchoredPosition().y) : 0.f;
    float view = 0.f;
    if (scroll_)
        if (auto* rt = scroll_->gameObject()->GetComponent<engine::RectTransform>()) view = rt->rect().height;
    if (view <= 0.f) view = kUnlaidViewHeight;
    // At offset 500 with a view of 1080 and rows of 424, 1580 / 424 rounds up to 4, plus the spare
    // row makes 5 rows or 15 cards.
    const auto rows = static_cast<std::size_t>(std::ceil((offset + view) / entryHeight)) + 1;
    MakeCards(std::min(products_.size(), rows * kColumns));
}

void StoreView::MakeCards(std::size_t count) {
    if (count <= cards_.size() || !ProductEntryPrefab || !ProductParent) return;
    const std::size_t first = cards_.size();
    // The new cards wake together: waking the world once per card made a grid cost the square.
    std::vector<engine::GameObject*> made;
    made.reserve(count - first);
    engine::World* world = engine::World::Current();
    if (world) world->SuspendActivation();
    for (std::size_t i = first; i < count; ++i) made.push_back(engine::Instantiate(ProductEntryPrefab.Get(), ProductParent->transform()));
    if (world) world->ResumeActivation();
    for (std::size_t i = 0; i < made.size(); ++i) {
        cardObjects_.emplace_back(made[i]);
        BaseProductEntry* entry = made[i] ? made[i]->GetComponent<BaseProductEntry>() : nullptr;
        // A card without an entry component is still stored, as null, so that later cards keep
        // matching their item's index.
        cards_.emplace_back(entry);
        if (entry) entry->Init(products_[first + i]);
    }
}

// Reaches just the cards made so far; an item further down gets its card through Init when it is
// scrolled to.
void StoreView::RefreshProductStates(const std::vector<GeneralProduct*>& products) {
    std::vector<BaseProductEntry*> entries = Entries();
    for (GeneralProduct* product : products)
        for (BaseProductEntry* entry : entries)
            if (entry->currentProduct == product) entry->UpdateData();
}

std::vector<BaseProductEntry*> StoreView::Entries() const {
    std::vector<BaseProductEntry*> out;
    out.reserve(cards_.size());
    for (const auto& card : cards_)
        if (card) out.push_back(card.Get());
    return out;
}
