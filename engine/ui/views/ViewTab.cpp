/*
 * Makes a page follow the tab's on state, animated only if the switch asks for it and the tab is
 * active and enabled.
 */
#include "engine/ui/views/ViewTab.h"

#include "engine/ui/views/AnimatedView.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ViewTab);

void ViewTab::Reflect(TypeBuilder<ViewTab>& t) {
    t.Inherit<ViewToggle>();
    t.Field("page", &ViewTab::page);
}

void ViewTab::ShowState(bool on) {
    ViewToggle::ShowState(on);
    AnimatedView* v = page.Get();
    if (!v) return;
    const bool animate = Animating() && IsActiveAndEnabled();
    if (on) animate ? v->Show() : v->InstantShow();
    else animate ? v->Hide() : v->InstantHide();
}

// The page starts in the tab's state without an animation.
void ViewTab::Start() {
    const bool on = isOn();
    if (AnimatedView* v = page.Get()) on ? v->InstantShow() : v->InstantHide();
    // Comes last: if the base shows the same state again, the page is already there and ignores
    // it.
    ViewToggle::Start();
}

}  // namespace engine
