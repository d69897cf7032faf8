/*
 * Fills the labels of a currency pack, whether it is paid for or earned by a video. Init runs from
 * the base class's Awake, leaves the price label to UpdateLabels and then sets its own two. The
 * base calls OnTextsLoaded after localising the free label, so the video label follows a language
 * change too.
 */
#include "game/monetisation/IAPElementCurrency.h"

#include "engine/core/GameObject.h"
#include "engine/scene/EnumRegistry.h"
#include "game/core/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(IAPElementCurrency);
ENGINE_REGISTER_ENUM(ProductsConsumable, {{"PREMIUM_250", ProductsConsumable::PREMIUM_250},
                                          {"PREMUM_600", ProductsConsumable::PREMUM_600},
                                          {"PREMIUM_1000", ProductsConsumable::PREMIUM_1000},
                                          {"DOLLARS_100", ProductsConsumable::DOLLARS_100},
                                          {"DOLLARS_500", ProductsConsumable::DOLLARS_500},
                                          {"DOLLARS_1000", ProductsConsumable::DOLLARS_1000},
                                          {"DOLLARS_10000", ProductsConsumable::DOLLARS_10000}});

void IAPElementCurrency::Reflect(engine::TypeBuilder<IAPElementCurrency>& t) {
    // Brings in Price, isVideo, VideoType and PerformPurchase, which this list does not repeat.
    t.Inherit<IAPElementGeneral>();
    t.Field("ProductId", &IAPElementCurrency::ProductId);
    t.Field("CurrencyAmount", &IAPElementCurrency::CurrencyAmount);
    t.Field("HasPremiumCurrency", &IAPElementCurrency::HasPremiumCurrency);
    t.Field("Amount", &IAPElementCurrency::Amount);
    t.Field("videoLabel", &IAPElementCurrency::videoLabel);
}

void IAPElementCurrency::Init() {
    UpdateLabels(true);
    if (Amount) {
        // An amount of 500 reads as an inline sprite and 500 for premium currency, or as $500 in
        // green for dollars; premium keeps the label's own colour.
        if (HasPremiumCurrency) {
            Amount->SetText("<sprite index=1> " + std::to_string(CurrencyAmount));
        } else {
            Amount->SetText("$" + std::to_string(CurrencyAmount));
            Amount->color = engine::Color::Green();
        }
    }
    if (!videoLabel) return;
    // The label serves video packs alone, so a paid pack hides its whole object.
    if (isVideo) videoLabel->SetText(LocalizationManager::GetLocalizedString("UI_WATCH_VIDEO"));
    else videoLabel->gameObject()->SetActive(false);
}

void IAPElementCurrency::OnTextsLoaded() {
    if (isVideo && videoLabel) videoLabel->SetText(LocalizationManager::GetLocalizedString("UI_WATCH_VIDEO"));
}
