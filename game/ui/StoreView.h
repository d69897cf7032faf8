#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class GeneralProduct;
class BaseProductEntry;

// A scrolled grid of catalogue cards, three to a row, made from an entry template. The grid is
// as tall as all its rows from the start, but a card is only made when its row comes into view
// (with one row to spare below), and stays made: opening a catalogue of 200 items makes the dozen
// cards the player sees, and scrolling down makes the rest a row at a time.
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

    static constexpr int kColumns = 3;
    // The view's height while the interface has not been laid out yet: the whole canvas.
    static constexpr float kUnlaidViewHeight = 1080.f;

    virtual void Refresh();
    // Lists these items (in this order); cards of an earlier fill are taken away.
    virtual void PopulateWithProducts(const std::vector<GeneralProduct*>& products);
    virtual void RefreshProductStates(const std::vector<GeneralProduct*>& products);
    virtual float CalculateHeight(int number) const;
    void ResetView();

    // The cards made so far, in grid order (card i shows item i).
    std::vector<BaseProductEntry*> Entries() const;
    // Every item listed, made into a card or not.
    const std::vector<GeneralProduct*>& Products() const { return products_; }
    // Makes the cards of the rows in view and the row below them.
    void MakeCardsInView();

private:
    void MakeCards(std::size_t count);

    std::vector<GeneralProduct*> products_;
    std::vector<engine::Ref<BaseProductEntry>> cards_;
    std::vector<engine::Ref<engine::GameObject>> cardObjects_;
    float baseHeight_ = -1.f;  // the content's own height before the first fill
    engine::Ref<engine::ScrollRect> scroll_;
    bool listening_ = false;
};
