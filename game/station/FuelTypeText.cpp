#include "game/station/FuelTypeText.h"

#include "engine/localization/Localization.h"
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

void FuelTypeText::Show() {
    if (engine::Text* t = label.Get(); t && fuelType) t->SetText(fuelType->LocalizedName());
}
