/*
 * Draws one cistern's line on a shop page: name, level over capacity with the unit, and a bar.
 * Initialize sets the fuel and draws at once; later, level and locale events lead back to Render,
 * which looks the cistern up afresh and shows or hides the whole object.
 */
#include "game/station/FuelEntry.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelType.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(FuelEntry);

void FuelEntry::Reflect(engine::TypeBuilder<FuelEntry>& t) {
    t.Field("nameLabel", &FuelEntry::nameLabel);
    t.Field("statusLabel", &FuelEntry::statusLabel);
    t.Field("statusProgressBar", &FuelEntry::statusProgressBar);
}

void FuelEntry::Initialize(FuelType* type) {
    fuelType = type;
    Render();
}

// This subscription is dropped in OnDestroy, not in OnDisable, so that a hidden entry still hears
// level changes and can show itself again.
void FuelEntry::Start() {
    FuelCistern::FillAmountChanged.Subscribe(this, [this](FuelType* f) {
        if (f == fuelType) Render();
    });
}

void FuelEntry::OnDestroy() { FuelCistern::FillAmountChanged.UnsubscribeAll(this); }

// Needed only while the entry is shown, since Render fetches the localized name and unit each time
// it shows the line.
void FuelEntry::OnEnable() { engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Render(); }); }
void FuelEntry::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }

void FuelEntry::Render() {
    CisternsManager* cisterns = CisternsManager::Instance;
    FuelCistern* cistern = cisterns ? cisterns->FindCisternWithFuelType(fuelType) : nullptr;
    fuelCistern = cistern;
    // No manager, no cistern or an inactive one hides the entry; returning here also keeps the
    // code below from using a null cistern.
    if (!cistern || !cistern->gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const engine::Culture& culture = engine::Culture::Current();
    if (engine::Text* name = nameLabel.Get()) name->SetText(fuelType->LocalizedName());
    if (engine::Text* status = statusLabel.Get())
        status->SetText(fmt::format("{0}/{1} {2}", engine::NumberFormat::General(cistern->FillAmount(), culture),
                                    engine::NumberFormat::General(cistern->Capacity(), culture), fuelType->LocalizedUnit()));
    if (ProgressBar* bar = statusProgressBar.Get()) bar->UpdateValue(cistern->fillRatio());
}
