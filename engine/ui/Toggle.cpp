/*
 * Flips an on/off state by click, submit or code and keeps it in step with a group. Changes go
 * through Set, which may refuse a switch-off, then tells the group, shows the check mark and runs
 * the event, in that order. OnEnable joins the group and OnDisable leaves it, so a disabled toggle
 * is not a member.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Inherit<Selectable>();
    t.Field("isOn", &Toggle::isOn_);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}
// There is no interactable check, so a toggle made unusable while held is still released.
void Toggle::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that needs one on stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff && IsActiveAndEnabled()) {
        // With this toggle the only one on, SetIsOn(false) returns here unchanged and with no
        // event.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn |= t != this;
        if (!otherOn) return;
    }
    if (on == isOn_) return;
    // Set before the group is told: each toggle that NotifyToggleOn switches off looks for another
    // one on, and must find this one or it would refuse.
    isOn_ = on;
    if (on && g && IsActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowState(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState(bool on) {
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowState(isOn_);
}

// The check mark may be assigned after the toggle was added.
void Toggle::Start() { ShowState(isOn_); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

}  // namespace engine
