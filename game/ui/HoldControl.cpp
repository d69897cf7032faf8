/*
 * Shows and hides the progress ring by switching its own object on and off, with each hold
 * starting at 0 so it does not open at the last value.
 */
#include "game/ui/HoldControl.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(HoldControl);

void HoldControl::Reflect(engine::TypeBuilder<HoldControl>& t) { t.Field("progress", &HoldControl::progress); }

void HoldControl::StartHold() {
    gameObject()->SetActive(true);
    UpdateVal(0.f);
}

void HoldControl::UpdateVal(float val) {
    if (progress) progress->UpdateValue(val);
}

bool HoldControl::IsVisible() const { return gameObject()->activeInHierarchy(); }

void HoldControl::EndHold() { gameObject()->SetActive(false); }
