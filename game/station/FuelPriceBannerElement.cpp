/*
 * Shows one fuel's name and store price on a roadside board line, or a dim row of zeros while the
 * fuel's cistern is not active. Nothing is drawn by this code until GameManager::PostInitialized;
 * after that Render runs at once and again when an event passes this line's fuel, while a locale
 * change rewrites only the name.
 */
#include "game/station/FuelPriceBannerElement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/FuelType.h"

ENGINE_REGISTER_COMPONENT(FuelPriceBannerElement);

void FuelPriceBannerElement::Reflect(engine::TypeBuilder<FuelPriceBannerElement>& t) {
    t.Field("fuelNameLabel", &FuelPriceBannerElement::fuelNameLabel);
    t.Field("fuelPriceLabel", &FuelPriceBannerElement::fuelPriceLabel);
    t.Field("fuelType", &FuelPriceBannerElement::fuelType);
}

std::string FuelPriceBannerElement::FormatPrice(float price) {
    const std::string digits = engine::NumberFormat::General(price, engine::Culture::Invariant());
    // The size check keeps the unsigned subtraction from wrapping when the price has more than
    // eight characters. The decimal point counts as one: 101.25 has six, so two dim zeros go
    // before it.
    const std::string zeros(digits.size() < kDigits ? kDigits - digits.size() : 0, '0');
    return std::string(kDim) + zeros + "</color>" + digits;
}

void FuelPriceBannerElement::Awake() { GameManager::PostInitialized.Subscribe(this, [this] { OnGameReady(); }); }

void FuelPriceBannerElement::OnGameReady() {
    Render();
    FuelType::MarketPriceChanged.Subscribe(this, [this](FuelType* f) {
        if (f == fuelType) Render();
    });
    FuelSupplyManager::NewCisternUnlocked.Subscribe(this, [this](FuelType* f) {
        if (f == fuelType) Render();
    });
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { RefreshName(); });
}

// Leaves visibility alone: a name hidden by Render gets the new text but stays hidden.
void FuelPriceBannerElement::RefreshName() {
    if (engine::Text* name = fuelNameLabel.Get(); name && fuelType) name->SetText(fuelType->LocalizedName());
}

void FuelPriceBannerElement::Render() {
    CisternsManager* cisterns = CisternsManager::Instance;
    engine::Text* name = fuelNameLabel.Get();
    engine::Text* price = fuelPriceLabel.Get();
    if (!fuelType || !cisterns || !cisterns->IsCisternActive(fuelType)) {
        // Only the name is hidden; the price label stays and shows eight dim characters, as many
        // as a padded price.
        if (name) name->gameObject()->SetActive(false);
        if (price) price->SetText(std::string(kDim) + "00000.00</color>");
        return;
    }
    if (name) {
        name->gameObject()->SetActive(true);
        name->SetText(fuelType->LocalizedName());
    }
    if (price) price->SetText(FormatPrice(fuelType->MyStorePrice()));
}
