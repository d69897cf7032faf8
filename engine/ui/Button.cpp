/*
 * Runs onClick for a pointer click or a submit, both through Press, while pointer down and up only
 * change the pressed state.
 */
#include "engine/ui/Button.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Inherit<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

// Needs no interactable test, so a button disabled mid-press is still released.
void Button::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit() { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
