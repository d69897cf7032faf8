/*
 * Fills a product card and keeps its amount and total in step. Init, and later a language change,
 * run UpdateData, which passes the lock state to ShowLocked; an unlocked product goes on to
 * UpdateCurrentProductData. Plus and minus change currentAmount and redraw both texts, and
 * AddToCart hands product and amount to ProductManager. Most of these steps are virtual, so a
 * derived card can change one and keep the chain.
 */
#include "game/ui/BaseProductEntry.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/store/GeneralProduct.h"
#include "game/store/ProductManager.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(BaseProductEntry);

void BaseProductEntry::Reflect(engine::TypeBuilder<BaseProductEntry>& t) {
    t.Field("ProductName", &BaseProductEntry::ProductName);
    t.Field("UnitPrice", &BaseProductEntry::UnitPrice);
    t.Field("CurrentAmount", &BaseProductEntry::CurrentAmount);
    t.Field("TotalPrice", &BaseProductEntry::TotalPrice);
    t.Field("ProductImage", &BaseProductEntry::ProductImage);
    t.Method("OnPlus", &BaseProductEntry::OnPlus);
    t.Method("OnMinus", &BaseProductEntry::OnMinus);
    t.Method("AddToCart", &BaseProductEntry::AddToCart);
}

void BaseProductEntry::PlayClick() {
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(UIClipType::CLICK);
}

void BaseProductEntry::PlayWrong() {
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(UIClipType::WRONG);
}

// The card keeps a plain pointer and does not own the product, which must outlive its use here.
// Null leaves the old texts on the card, but AddToCart then refuses.
void BaseProductEntry::Init(GeneralProduct* product) {
    currentProduct = product;
    UpdateData();
}

void BaseProductEntry::UpdateData() {
    if (!currentProduct) return;
    ShowLocked(!currentProduct->IsUnlocked());
}

// The base card has no locked look: for a locked product it leaves the texts, picture and amount
// as they were.
void BaseProductEntry::ShowLocked(bool flag) {
    if (!flag) UpdateCurrentProductData();
}

void BaseProductEntry::UpdateCurrentProductData() {
    if (!currentProduct) return;
    if (UnitPrice) UnitPrice->SetText(ShopText::Dollars(currentProduct->unitPrice));
    if (ProductName) ProductName->SetText(LocalizationManager::GetLocalizedString(currentProduct->GetName()));
    // Each refill starts again at one box, including the refill after a language change. It must
    // come before the two updates below, which read the amount.
    currentAmount = 1;
    // A product without a sprite leaves the previous picture in place.
    if (ProductImage)
        if (engine::Sprite* picture = currentProduct->ProductSprite()) ProductImage->sprite = picture;
    UpdatePrice();
    UpdateAmount();
}

void BaseProductEntry::LocaleChanged() { UpdateData(); }

void BaseProductEntry::UpdatePrice() {
    // The total is per box, not per unit: a box price of 12.5 with 3 boxes gives 37.5.
    if (TotalPrice && currentProduct)
        TotalPrice->SetText(ShopText::Dollars(currentProduct->GetBoxPrice() * static_cast<float>(currentAmount)));
}

void BaseProductEntry::UpdateAmount() {
    if (CurrentAmount) CurrentAmount->SetText(ShopText::Count(currentAmount));
}

void BaseProductEntry::OnPlus() {
    ++currentAmount;
    UpdatePrice();
    UpdateAmount();
    PlayClick();
}

// The amount stays at one box at least: a line of no boxes would still take a delivery slot.
void BaseProductEntry::OnMinus() {
    if (currentAmount > 1) {
        --currentAmount;
        UpdatePrice();
        UpdateAmount();
    }
    PlayClick();
}

void BaseProductEntry::AddToCart() {
    engine::Log::Info(fmt::format("Adding to cart! {}", currentAmount));
    // The buttons keep the amount at 1 or more, but the field is public, so it is checked again
    // before it reaches the cart.
    if (currentAmount < 1 || !currentProduct) {
        PlayWrong();
        return;
    }
    // The amount is not reset afterwards, so a second tap adds the same number of boxes again.
    if (ProductManager* pm = ProductManager::Instance) pm->AddToCart(currentProduct, currentAmount);
    PlayClick();
}

void BaseProductEntry::OnEnable() {
    // A second subscription would overwrite the token of the first, which could then no longer be
    // removed.
    if (subscribed_) return;
    localeToken_ = engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { LocaleChanged(); });
    subscribed_ = true;
}

// The handler captures this, so the subscription is dropped whenever the card is disabled.
void BaseProductEntry::OnDisable() {
    if (!subscribed_) return;
    engine::Localization::OnSelectedLocaleChanged.Unsubscribe(localeToken_);
    subscribed_ = false;
}
