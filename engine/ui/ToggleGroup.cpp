/*
 * Keeps a list of toggles and switches the others off when one comes on. Toggles call in to join,
 * leave and announce themselves; the group answers through their setters, which read ActiveToggles
 * back to decide whether the last one may go off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    // References that have gone null are dropped first, so the list does not fill up with dead
    // entries.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // toggles() returns a copy, so a change event that registers or removes a toggle does not
    // upset this loop.
    for (Toggle* t : toggles()) {
        if (t == on || !t->isOn()) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff;
    // Without this the last toggle on would refuse to go off in Toggle::Set; the group's own
    // setting is put back afterwards.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allow;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

}  // namespace engine
