/*
 * Draws one fluid's name, stock and fill bar, and keeps them current. Initialize sets the fluid
 * and renders at once; after that, events for a changed amount or language lead back to Render,
 * which reads the values afresh.
 */
#include "game/station/CleaningFluidEntry.h"

#include <fmt/format.h>

#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/WashingStationsManager.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(CleaningFluidEntry);

void CleaningFluidEntry::Reflect(engine::TypeBuilder<CleaningFluidEntry>& t) {
    t.Field("nameLabel", &CleaningFluidEntry::nameLabel);
    t.Field("statusLabel", &CleaningFluidEntry::statusLabel);
    t.Field("statusProgressBar", &CleaningFluidEntry::statusProgressBar);
}

void CleaningFluidEntry::Initialize(CleaningFluidType* type) {
    cleaningFluidType = type;
    Render();
}

// Subscribed from Start until OnDestroy, so stock changes reach the entry while it is disabled;
// the language subscription lasts only while it is enabled.
void CleaningFluidEntry::Start() {
    WashingStationsManager::CleaningFluidAmountChanged.Subscribe(this, [this](CleaningFluidType* f) {
        // The event is shared by the fluids, so changes of other types are ignored.
        if (f == cleaningFluidType) Render();
    });
}

void CleaningFluidEntry::OnDestroy() { WashingStationsManager::CleaningFluidAmountChanged.UnsubscribeAll(this); }

void CleaningFluidEntry::OnEnable() { engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Render(); }); }
void CleaningFluidEntry::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }

void CleaningFluidEntry::Render() {
    if (!cleaningFluidType) return;
    const float amount = cleaningFluidType->GetAmount();
    const float capacity = cleaningFluidType->MaxCapacity();
    const engine::Culture& culture = engine::Culture::Current();
    if (engine::Text* name = nameLabel.Get()) name->SetText(cleaningFluidType->LocalizedName());
    if (engine::Text* status = statusLabel.Get())
        status->SetText(fmt::format("{0}/{1} {2}", engine::NumberFormat::General(amount, culture),
                                    engine::NumberFormat::General(capacity, culture), cleaningFluidType->LocalizedUnit()));
    // A stock of 250 out of 1000 sets the bar to 0.25; a capacity of 0 gives 0 instead of a
    // division by zero.
    if (ProgressBar* bar = statusProgressBar.Get()) bar->UpdateValue(capacity > 0.f ? amount / capacity : 0.f);
}
