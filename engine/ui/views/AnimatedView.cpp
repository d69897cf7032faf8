#include "engine/ui/views/AnimatedView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimatedView);

void AnimatedView::Reflect(TypeBuilder<AnimatedView>& t) {
    t.Field("showDuration", &AnimatedView::showDuration);
    t.Field("hideDuration", &AnimatedView::hideDuration);
    t.Field("animateAlpha", &AnimatedView::animateAlpha);
    t.Field("animateScale", &AnimatedView::animateScale);
    t.Field("hiddenScale", &AnimatedView::hiddenScale);
    t.Field("startHidden", &AnimatedView::startHidden);
    t.Method("Show", &AnimatedView::Show);
    t.Method("Hide", &AnimatedView::Hide);
    t.Method("InstantShow", &AnimatedView::InstantShow);
    t.Method("InstantHide", &AnimatedView::InstantHide);
}

CanvasGroup* AnimatedView::Group() {
    CanvasGroup* g = GetComponent<CanvasGroup>();
    if (!g) g = gameObject()->AddComponent<CanvasGroup>();
    return g;
}

void AnimatedView::Awake() {
    awoken_ = true;
    shownScale_ = transform()->localScale();
    if (startHidden) {
        state_ = State::Hidden;
        progress_ = 0.f;
    }
    Apply();
}

void AnimatedView::Show() {
    if (state_ == State::Visible || state_ == State::Showing) return;
    state_ = State::Showing;
    if (showDuration <= 0.f) Finish();
    else Apply();
}

void AnimatedView::Hide() {
    if (state_ == State::Hidden || state_ == State::Hiding) return;
    state_ = State::Hiding;
    if (hideDuration <= 0.f) Finish();
    else Apply();
}

void AnimatedView::InstantShow() {
    if (state_ == State::Visible) return;
    state_ = State::Showing;
    Finish();
}

void AnimatedView::InstantHide() {
    if (state_ == State::Hidden) return;
    state_ = State::Hiding;
    Finish();
}

void AnimatedView::Finish() {
    const bool shown = state_ == State::Showing;
    state_ = shown ? State::Visible : State::Hidden;
    progress_ = shown ? 1.f : 0.f;
    Apply();
    if (shown) onShown.Invoke();
    else onHidden.Invoke();
}

void AnimatedView::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (state_ == State::Showing) {
        progress_ += dt / showDuration;
        if (progress_ >= 1.f) Finish();
        else Apply();
    } else if (state_ == State::Hiding) {
        progress_ -= dt / hideDuration;
        if (progress_ <= 0.f) Finish();
        else Apply();
    }
}

void AnimatedView::Apply() {
    if (!awoken_ || !gameObject()) return;
    CanvasGroup* g = Group();
    // Ease out: fast at first, settling at the end, both ways.
    const float t = progress_;
    const float eased = state_ == State::Hiding ? t * t : 1.f - (1.f - t) * (1.f - t);
    g->alpha = animateAlpha ? eased : (state_ == State::Hidden ? 0.f : 1.f);
    const bool usable = state_ == State::Visible || state_ == State::Showing;
    g->interactable = usable;
    g->blocksRaycasts = usable;
    if (animateScale) {
        const float s = hiddenScale + (1.f - hiddenScale) * eased;
        transform()->SetLocalScale(shownScale_ * s);
    }
    UiSystem::MarkCurrentDirty();
}

}  // namespace engine
