#include "game/station/FuelTypeText.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Text.h"
#include "game/station/FuelType.h"

ENGINE_REGISTER_COMPONENT(FuelTypeText);

void FuelTypeText::Reflect(engine::TypeBuilder<FuelTypeText>& t) {
    t.Field("label", &FuelTypeText::label);
    t.Field("fuelType", &FuelTypeText::fuelType);
}

void FuelTypeText::OnEnable() {
    Show();
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Show(); });
}

void FuelTypeText::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }

// The name goes to the interface text when one is set, else to a text standing in the world on
// the same object (the name over a cistern).
void FuelTypeText::Show() {
    if (!fuelType) return;
    if (engine::Text* t = label.Get()) t->SetText(fuelType->LocalizedName());
    else if (auto* world = gameObject()->GetComponent<engine::TextLabel3D>()) world->SetText(fuelType->LocalizedName());
}
