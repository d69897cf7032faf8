/*
 * Edits the sell price of four kinds of item through one shared path. An Init overload turns its
 * item into a PricedItem, and InitItem loads that into the slider and labels. Slider changes then
 * recompute the price text, premium and profit from whole cents. ConfirmPrice charges the premium
 * and calls the item's store function, while Cancel just leaves. The edited pointers and the
 * captured item pointers are not owned, so the item must outlive the edit.
 */
#include "game/ui/EditPriceScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Environment.h"
#include "game/station/FuelType.h"
#include "game/station/GymMachineData.h"
#include "game/station/WashingData.h"
#include "game/store/ProductData.h"
#include "game/ui/ScaledObject.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(EditPriceScreen);

void EditPriceScreen::Reflect(engine::TypeBuilder<EditPriceScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("Price", &EditPriceScreen::Price);
    t.Field("CostLabel", &EditPriceScreen::CostLabel);
    t.Field("Cost", &EditPriceScreen::Cost);
    t.Field("MarketPrice", &EditPriceScreen::MarketPrice);
    t.Field("Profit", &EditPriceScreen::Profit);
    t.Field("ProductName", &EditPriceScreen::ProductName);
    t.Field("PremiumPrice", &EditPriceScreen::PremiumPrice);
    t.Field("ProductImage", &EditPriceScreen::ProductImage);
    t.Field("ToChange", &EditPriceScreen::ToChange);
    t.Field("Slider", &EditPriceScreen::Slider);
    t.Field("minValue", &EditPriceScreen::minValue);
    t.Method("OnIncreaseClick", &EditPriceScreen::OnIncreaseClick);
    t.Method("OnDecreaseClick", &EditPriceScreen::OnDecreaseClick);
    t.Method("ConfirmPrice", &EditPriceScreen::ConfirmPrice);
    t.Method("Cancel", &EditPriceScreen::Cancel);
}

void EditPriceScreen::Awake() { BaseUIScreen::Awake(); }

void EditPriceScreen::Start() {
    // Dragging and the step buttons both move the slider, so this one subscription keeps the
    // labels and the premium up to date.
    if (Slider) Slider->onValueChanged.Subscribe(this, [this](float) { ValueChangeCheck(); });
}

void EditPriceScreen::Update() {
    if (view && view->IsVisible() && engine::Input::GetKeyDown(engine::Key::Escape)) Cancel();
}

void EditPriceScreen::ClearEdited() {
    editedProduct = nullptr;
    editedGymMachine = nullptr;
    editedFuelType = nullptr;
    editedWashingData = nullptr;
}

// The overloads share this order: forget the previous item first, then stop on null. A null item
// therefore leaves nothing to confirm, rather than the item edited before.
void EditPriceScreen::Init(ProductData* pd) {
    ClearEdited();
    hasItem_ = false;
    if (!pd) return;
    editedProduct = pd;
    PricedItem item;
    item.name = LocalizationManager::GetLocalizedString(pd->GetName());
    item.cost = pd->unitPrice;
    item.showCost = true;
    item.profitIsMargin = true;
    item.marketPrice = pd->marketPrice;
    item.maxPrice = pd->maxPriceFactor * pd->marketPrice;
    item.referenceFactor = pd->premiumPriceFactor;
    item.premiumMultiplier = pd->premiumCountFactor;
    item.currentPrice = pd->MyStorePrice();
    item.picture = pd->ProductSprite();
    // Besides keeping the price in the product, this tells the store environment about it, which
    // the other kinds do not need to do here.
    item.store = [pd](float price) {
        pd->MyStorePrice(price);
        if (Environment* env = Environment::Instance) env->UpdatePrices(pd, price);
    };
    InitItem(item);
}

// The car wash: no name, no cost line, the profit is the price.
void EditPriceScreen::Init(WashingData* item) {
    ClearEdited();
    hasItem_ = false;
    if (!item) return;
    editedWashingData = item;
    PricedItem wash;
    wash.cost = item->unitPrice;
    wash.marketPrice = item->marketPrice;
    wash.maxPrice = item->maxPriceFactor * item->marketPrice;
    wash.referenceFactor = item->premiumPriceFactor;
    wash.premiumMultiplier = 1.f;
    wash.currentPrice = item->MyStorePrice();
    // Without a sprite path the picture stays null, and InitItem then leaves the current image as
    // it is.
    if (!item->spritePathName.empty()) wash.picture = item->ProductSprite();
    wash.store = [item](float price) { item->MyStorePrice(price); };
    InitItem(wash);
}

// A gym machine's use: its name, no cost line, the profit is the price, at most 1.5 times the
// market use price.
void EditPriceScreen::Init(GymMachineData* item) {
    ClearEdited();
    hasItem_ = false;
    if (!item) return;
    editedGymMachine = item;
    PricedItem machine;
    machine.name = LocalizationManager::GetLocalizedString(item->GetName());
    machine.cost = item->UsePrice();
    machine.marketPrice = item->MarketUsePrice();
    machine.maxPrice = GymMachineData::MaxPriceFactor * item->MarketUsePrice();
    machine.referenceFactor = item->PremiumPriceFactor();
    machine.premiumMultiplier = item->ExtraPremiumPriceChangePriceMultiplier();
    machine.currentPrice = item->MyStorePrice();
    machine.picture = item->ProductSprite();
    machine.store = [item](float price) { item->MyStorePrice(price); };
    InitItem(machine);
}

void EditPriceScreen::Init(FuelType* item) {
    ClearEdited();
    hasItem_ = false;
    if (!item) return;
    editedFuelType = item;
    PricedItem fuel;
    fuel.name = item->LocalizedName();
    fuel.cost = item->unitPrice;
    fuel.marketPrice = item->MarketPrice;
    // Fuel may cost at most 1.5 times its market price: a market price of 2.00 allows 3.00.
    fuel.maxPrice = 1.5f * item->MarketPrice;
    fuel.referenceFactor = item->PremiumPriceFactor;
    fuel.premiumMultiplier = 1.f;
    fuel.currentPrice = item->MyStorePrice();
    fuel.picture = item->ProductSprite();
    fuel.store = [item](float price) { item->SetMyStorePrice(price); };
    InitItem(fuel);
}

// The item and the reference factor are set before the slider moves, because the slider's change
// callback reads them. The price and profit are also updated directly, so the labels are right
// even if the slider's value did not change.
void EditPriceScreen::InitItem(const PricedItem& item) {
    item_ = item;
    hasItem_ = true;
    if (!(item_.marketPrice > 0.f))
        engine::Log::Error(fmt::format("Price editor: \"{}\" has no market price; no premium is charged", item_.name));
    if (ProductName) ProductName->SetText(item_.name);
    if (Cost) Cost->SetText(ShopText::Dollars(item_.cost));
    if (MarketPrice)
        MarketPrice->SetText(ShopText::Upper(LocalizationManager::GetLocalizedString("UI_MARKET_PRICE")) + " " +
                             ShopText::Dollars(item_.marketPrice));
    if (ProductImage && item_.picture) ProductImage->sprite = item_.picture;
    if (MarketPrice) scaled = MarketPrice->GetComponent<ScaledObject>();
    if (scaled) scaled->SetScaling(true);
    // Keeps the slider's range from turning upside down when an item's highest price is below the
    // minimum, as with a market price of 0.
    maxValue = std::max(item_.maxPrice, minValue);
    referencePriceFactor = item_.referenceFactor;
    const float val = item_.currentPrice;
    // A price the player has already paid for stays free.
    if (item_.marketPrice > 0.f && val > referencePriceFactor * item_.marketPrice) referencePriceFactor = val / item_.marketPrice;
    UpdateSlider(val);
    UpdatePrice(item_.marketPrice, item_.premiumMultiplier);
    UpdateProfit(item_.cost);
    if (CostLabel) CostLabel->gameObject()->SetActive(item_.showCost);
    if (Cost) Cost->gameObject()->SetActive(item_.showCost);
}

void EditPriceScreen::ValueChangeCheck() {
    // The slider can report a change before an item has been loaded, or after an Init with null.
    if (!HasItem()) return;
    UpdatePrice(item_.marketPrice, item_.premiumMultiplier);
    UpdateProfit(item_.cost);
}

// The limits go in before the value, so the value meets this item's range and not the previous
// one's.
void EditPriceScreen::UpdateSlider(float val) {
    if (!Slider) return;
    Slider->SetMinValue(minValue);
    Slider->SetMaxValue(maxValue);
    Slider->SetValue(val);
}

int EditPriceScreen::PriceCents() const {
    const float v = Slider ? Slider->value() : 0.f;
    // Rounds instead of cutting off: 0.29 as a float times 100 is just under 29 and would
    // otherwise become 28 cents. Without a slider the price is 0.
    return static_cast<int>(std::lround(static_cast<double>(v) * 100.0));
}

// The first cent above the reference costs 1, and with a multiplier of 1 another unit is added for
// each further 50 cents. For a reference of 240 cents, 241 gives 0.02 units and costs 1; 290 gives
// 1 unit and costs 2. The small term before the floor keeps float noise from losing a unit at such
// exact steps. Without a positive market price there is no reference, so the result is 0.
int EditPriceScreen::PremiumFor(int cents, float referenceFactor, float marketPrice, float multiplier) {
    if (!(marketPrice > 0.f)) return 0;
    const double referenceCents = static_cast<double>(referenceFactor) * static_cast<double>(marketPrice) * 100.0;
    // Float noise in the reference (1.2 x 2.00 = 240.0000095 cents) must not charge a cent.
    if (cents <= referenceCents + 1e-3) return 0;
    const double units = (cents - referenceCents) * 2.0 * static_cast<double>(multiplier) / 100.0;
    return 1 + static_cast<int>(std::floor(units + 1e-6));
}

// The price is rounded to whole cents first and everything shown comes from that value, so what
// the player sees is what is stored and what the premium is reckoned on.
void EditPriceScreen::UpdatePrice(float marketPrice, float extraPremiumPriceChangePriceMultiplier) {
    const int cents = PriceCents();
    if (Price) Price->SetText(ShopText::Dollars2(static_cast<float>(cents) / 100.f));
    premiumValue = PremiumFor(cents, referencePriceFactor, marketPrice, extraPremiumPriceChangePriceMultiplier);
    if (PremiumPrice) PremiumPrice->SetText("<sprite index=1> " + std::to_string(premiumValue));
}

void EditPriceScreen::UpdateProfit(float productPrice) {
    if (!HasItem() || !Profit) return;
    const float price = static_cast<float>(PriceCents()) / 100.f;
    Profit->SetText(ShopText::Dollars2(item_.profitIsMargin ? price - productPrice : price));
}

// Reads the price back from its label, dropping a leading dollar sign. The label's format must
// stay readable here, because the step buttons depend on it.
float EditPriceScreen::GetInputPrice() const {
    if (!Price) return 0.f;
    std::string_view text = Price->text();
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    float value = 0.f;
    engine::NumberFormat::TryParseFloat(text, engine::Culture::Current(), value);
    return value;
}

// Steps from the shown price, not the raw slider value: a slider at 2.404 shows 2.40 and goes to
// 2.41, not 2.414.
void EditPriceScreen::OnIncreaseClick() { UpdateSlider(GetInputPrice() + 0.01f); }
void EditPriceScreen::OnDecreaseClick() { UpdateSlider(GetInputPrice() - 0.01f); }

void EditPriceScreen::ConfirmPrice() {
    GameManager* game = GameManager::Instance;
    auto click = [] {
        if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(UIClipType::CLICK);
    };
    // With a premium due, a missing GameManager counts as being unable to pay. This is also why
    // the payment below can use game without a null check. On a shortage nothing is stored and the
    // editor stays open, so the player can lower the price.
    if (premiumValue != 0 && (!game || !game->HasEnoughPremium(premiumValue))) {
        if (game) game->ShowErrorMessage(kPremiumShortage, false, 5.f);
        click();
        return;
    }
    {
        DataSaver::OneWrite once;  // the premium paid and the new price are saved together
        if (premiumValue > 0) game->DecreasePremium(premiumValue);
        if (HasItem() && item_.store) item_.store(static_cast<float>(PriceCents()) / 100.f);
    }
    if (scaled) scaled->SetScaling(false);
    if (game) game->ShowInGame();
    click();
}

// Slider moves have changed just the screen's own state, so no price needs restoring; the scaling
// that InitItem started must be stopped.
void EditPriceScreen::Cancel() {
    if (scaled) scaled->SetScaling(false);
    if (GameManager* game = GameManager::Instance) game->ShowInGame();
}
