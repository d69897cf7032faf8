/*
 * Cross-fades a toggle's on and off graphics and reports clicks apart from value changes.
 * ShowState sets the fade's target and Update moves fade_ towards it on unscaled time. SetIsOn
 * hands its animate choice to ShowState through a file-wide flag.
 */
#include "engine/ui/views/ViewToggle.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
bool g_animate = true;
}  // namespace

ENGINE_REGISTER_COMPONENT(ViewToggle);

void ViewToggle::Reflect(TypeBuilder<ViewToggle>& t) {
    t.Inherit<Toggle>();
    t.Field("onGraphic", &ViewToggle::onGraphic);
    t.Field("offGraphic", &ViewToggle::offGraphic);
    t.Field("animationDuration", &ViewToggle::animationDuration);
    t.Field("onClick", &ViewToggle::onClick);
}

bool ViewToggle::Animating() { return g_animate; }

void ViewToggle::SetIsOn(bool on, bool animate, bool invokeCallbacks) {
    // The previous value is restored rather than true, so a SetIsOn nested in another's callback
    // leaves the outer choice intact.
    const bool previous = g_animate;
    g_animate = animate;
    Set(on, invokeCallbacks);
    g_animate = previous;
}

void ViewToggle::OnPointerClick(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Fires before the base handles the click, so a click that changes no value is reported too.
    onClick.Invoke();
    Toggle::OnPointerClick(e);
}

void ViewToggle::ShowState(bool on) {
    Toggle::ShowState(on);
    fadeTarget_ = on ? 1.f : 0.f;
    if (!Animating() || animationDuration <= 0.f || !IsActiveAndEnabled()) fade_ = fadeTarget_;
    ApplyFade();
}

void ViewToggle::Update() {
    if (fade_ == fadeTarget_) return;
    const float step = Time::unscaledDeltaTime / animationDuration;
    // The min and max land exactly on the target, which the equality test above needs to stop the
    // fade.
    fade_ = fadeTarget_ > fade_ ? std::min(fadeTarget_, fade_ + step) : std::max(fadeTarget_, fade_ - step);
    ApplyFade();
}

void ViewToggle::ApplyFade() {
    if (Graphic* g = onGraphic.Get()) g->tint.a = fade_;
    if (Graphic* g = offGraphic.Get()) g->tint.a = 1.f - fade_;
}

}  // namespace engine
