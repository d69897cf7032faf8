/*
 * Draws one fuel slot and keeps it current while enabled. GasPump activates the label and then
 * calls Init with the fuel; Render pulls name, price and fill level afresh, so the event handlers
 * pass no values on and just trigger a redraw. Until a fuel is set, Render and the price tap do
 * nothing.
 */
#include "game/station/FuelTypeLabel.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelType.h"
#include "game/store/PriceLabel.h"
#include "game/store/Shelf.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(FuelTypeLabel);

void FuelTypeLabel::Reflect(engine::TypeBuilder<FuelTypeLabel>& t) {
    t.Field("textLabel", &FuelTypeLabel::textLabel);
    t.Field("priceLabel", &FuelTypeLabel::priceLabel);
    t.Field("progressor", &FuelTypeLabel::progressor);
}

void FuelTypeLabel::Init(::FuelType* fuelType) {
    FuelType = fuelType;
    // The action reads the FuelType member at the moment of the tap, so a later Init with another
    // fuel is followed.
    if (PriceLabel* tag = priceLabel.Get()) tag->OverridenOnInteractionAction = [this] { OnPriceLabelClick(); };
    Render();
}

void FuelTypeLabel::Render() {
    if (!FuelType) return;
    if (engine::Text* t = textLabel.Get()) t->SetText(FuelType->LocalizedName());
    if (PriceLabel* tag = priceLabel.Get()) tag->UpdatePrice(FuelType->MyStorePrice());
    CisternsManager* cisterns = CisternsManager::Instance;
    // When no cistern is found for the fuel, the bar keeps its last value.
    if (FuelCistern* c = cisterns ? cisterns->FindCisternWithFuelType(FuelType) : nullptr)
        if (ProgressBar* bar = progressor.Get()) bar->UpdateValue(c->fillRatio());
}

void FuelTypeLabel::OnPriceLabelClick() {
    if (GameManager* game = GameManager::Instance; game && FuelType) game->ShowPriceChangeLabel(FuelType);
}

void FuelTypeLabel::OnEnable() {
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Render(); });
    ::FuelType::MarketPriceChanged.Subscribe(this, [this](::FuelType* f) {
        // The event is shared by all fuels, so the label must filter for its own.
        if (f == FuelType) Render();
    });
    FuelCistern::FillAmountChanged.Subscribe(this, [this](::FuelType* f) {
        if (f == FuelType) Render();
    });
}

void FuelTypeLabel::OnDisable() {
    // The handlers capture this, so each event subscribed to in OnEnable needs its matching line
    // here.
    engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this);
    ::FuelType::MarketPriceChanged.UnsubscribeAll(this);
    FuelCistern::FillAmountChanged.UnsubscribeAll(this);
}
