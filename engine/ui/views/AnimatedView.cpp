/*
 * Moves a panel between hidden and shown through one number, progress_, which a linear tween
 * drives and Apply turns into alpha, scale and pointer handling. Show and Hide set the state
 * first, then start the tween or go straight to Finish, which settles the state and fires the
 * event. Apply does nothing until Awake has run, so earlier calls touch no component and Awake
 * brings the look up to date.
 */
#include "engine/ui/views/AnimatedView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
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
    // Made here: a show started from a click would otherwise make it mid-frame.
    if (World* w = World::Current()) w->GetSystem<tween::TweenSystem>();
    awoken_ = true;
    // Apply multiplies this scale, so it is read before the first Apply changes the transform.
    shownScale_ = transform()->localScale();
    // A show or hide asked for before the object first woke wins over the authored start.
    if (startHidden && !changedBeforeAwake_) {
        state_ = State::Hidden;
        progress_ = 0.f;
    }
    Apply();
}

void AnimatedView::Show() {
    if (!awoken_) changedBeforeAwake_ = true;
    if (state_ == State::Visible || state_ == State::Showing) return;
    state_ = State::Showing;
    if (showDuration <= 0.f) Finish();
    else Animate(1.f, showDuration);
}

void AnimatedView::Hide() {
    if (!awoken_) changedBeforeAwake_ = true;
    if (state_ == State::Hidden || state_ == State::Hiding) return;
    state_ = State::Hiding;
    if (hideDuration <= 0.f) Finish();
    else Animate(0.f, hideDuration);
}

void AnimatedView::InstantShow() {
    if (!awoken_) changedBeforeAwake_ = true;
    if (state_ == State::Visible) return;
    // Finish reads its target from state_, so Showing is set even though nothing animates.
    state_ = State::Showing;
    Finish();
}

void AnimatedView::InstantHide() {
    if (!awoken_) changedBeforeAwake_ = true;
    if (state_ == State::Hidden) return;
    state_ = State::Hiding;
    Finish();
}

void AnimatedView::Animate(float to, float duration) {
    tween_.Kill();
    Apply();
    // Turning round midway takes only the part of the duration that is left.
    const float seconds = std::fabs(to - progress_) * duration;
    // Linear, since Apply does the easing itself. Hiding from progress 0.4 with a duration of 0.2
    // takes 0.08 seconds.
    tween_ = tween::Value(progress_, to, seconds, [this](float v) {
                 progress_ = v;
                 Apply();
             })
                 .SetEase(tween::Ease::Linear)
                 .SetUpdate(true)
                 .SetTarget(this)
                 .SetLink(this)
                 .OnComplete([this] { Finish(); });
}

// The tween's callbacks capture this object, so they must not outlive it.
void AnimatedView::OnDestroy() { tween_.Kill(); }

void AnimatedView::Finish() {
    // An instant call can arrive while a tween runs; left alive, it would go on overwriting
    // progress_.
    tween_.Kill();
    const bool shown = state_ == State::Showing;
    state_ = shown ? State::Visible : State::Hidden;
    progress_ = shown ? 1.f : 0.f;
    // Applied before the event, so listeners find the final look and may start the opposite
    // animation.
    Apply();
    if (shown) onShown.Invoke();
    else onHidden.Invoke();
}

void AnimatedView::Apply() {
    if (!awoken_ || !gameObject()) return;
    CanvasGroup* g = Group();
    // Ease out: fast at first, settling at the end, both ways.
    const float t = progress_;
    // At progress 0.5 a show is at 0.75 and a hide at 0.25: each has covered three quarters of its
    // way.
    const float eased = state_ == State::Hiding ? t * t : 1.f - (1.f - t) * (1.f - t);
    // Without the fade the view stays opaque through a hide and drops to 0 when it ends.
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
