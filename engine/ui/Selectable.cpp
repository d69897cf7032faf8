/*
 * Turns pointer, focus and press changes into one state and paints that state's colour on the
 * target graphic. Each handler sets its flag and calls RefreshTint, which asks the canvas groups
 * for permission and hands the answer to ApplyTint; a layout pass enters at ApplyTint with an
 * answer of its own. Enabled controls also share one list across all worlds, which OnEnable joins
 * and OnDisable leaves.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A function-local static is built on first use, whatever order the program's globals are set up
// in. The list does not own the controls.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}
}  // namespace

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("selectedColor", &Selectable::selectedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
}

const std::vector<Selectable*>& Selectable::AllSelectables() { return Registry(); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetInteractable(bool on) {
    interactable = on;
    RefreshTint();
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

SelectionState Selectable::currentSelectionState() const { return StateFor(IsInteractable()); }

// The order of the checks is the priority: a control both held and under the mouse is Pressed, and
// one with both the focus and the mouse is Highlighted.
SelectionState Selectable::StateFor(bool usable) const {
    if (!usable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    RefreshTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    RefreshTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    RefreshTint();
}

void Selectable::Awake() {
    if (!RectTransform::IsOn(gameObject())) gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) {
        // The first graphic on the object, as GetComponent<Graphic> finds it: a graphic says so
        // by its role, so no component's type is asked.
        for (const auto& c : gameObject()->components())
            if (!c->IsDestroying() && c->interfaceRole() == kGraphicRole) {
                targetGraphic = static_cast<Graphic*>(c.get());
                break;
            }
    }
    RefreshTint();
}

void Selectable::OnEnable() {
    auto& all = Registry();
    // The search keeps a control from being listed twice if this runs again without OnDisable in
    // between.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    RefreshTint();
}

void Selectable::OnDisable() {
    std::erase(Registry(), this);
    // Hover and press are dropped so the control does not come back still highlighted or held;
    // SetPressed does the repaint for both.
    hovered_ = false;
    SetPressed(false);
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Selectable::RefreshTint() { ApplyTint(CanvasGroup::AllowsInteraction(gameObject())); }

void Selectable::ApplyTint(bool groupsAllow) {
    // Recorded before the early return, so LayoutSetGroupsInteractable compares against the latest
    // answer even when there is no graphic to tint.
    tintGroups_ = groupsAllow;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (StateFor(interactable && groupsAllow)) {
        case SelectionState::Disabled: g->tint = disabledColor; break;
        case SelectionState::Pressed: g->tint = pressedColor; break;
        case SelectionState::Highlighted: g->tint = highlightedColor; break;
        case SelectionState::Selected: g->tint = selectedColor; break;
        case SelectionState::Normal: g->tint = normalColor; break;
    }
}

}  // namespace engine
