/*
 * Fades a panel in over time and hides it at once, through the canvas group on its object. Show
 * starts the fade, Update advances it and Apply writes each step to the group. The visible_ and
 * showing_ flags must be set before Apply, which derives interactable from them.
 */
#include "engine/ui/UIView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIView)

void UIView::Reflect(TypeBuilder<UIView>& t) {
    t.Field("startHidden", &UIView::startHidden);
    t.Field("showDuration", &UIView::showDuration);
}

CanvasGroup* UIView::Group() {
    auto* group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    return group;
}

void UIView::Apply(float alpha) {
    auto* group = Group();
    group->alpha = alpha;
    // At alpha 0 the pointer passes through, so a fade that has just begun is interactable but not
    // yet hit.
    group->blocksRaycasts = alpha > 0.f;
    group->interactable = visible_ || showing_;
    UiSystem::MarkCurrentDirty();
}

void UIView::Awake() {
    if (startHidden) {
        visible_ = showing_ = false;
        Apply(0.f);
    } else {
        visible_ = true;
        Apply(1.f);
    }
}

void UIView::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (visible_) return;
    // A call during a fade starts it again from alpha 0.
    showing_ = true;
    shownFor_ = 0.f;
    Apply(showDuration > 0.f ? 0.f : 1.f);
    if (showDuration <= 0.f) {
        showing_ = false;
        visible_ = true;
        OnShown.Invoke();
    }
}

void UIView::Update() {
    if (!showing_) return;
    // Unscaled time keeps the fade at its own pace when game time is slowed or paused.
    shownFor_ += Time::unscaledDeltaTime;
    if (shownFor_ >= showDuration) {
        showing_ = false;
        visible_ = true;
        Apply(1.f);
        OnShown.Invoke();
    } else {
        // 0.05 s into a 0.2 s fade gives alpha 0.25.
        Apply(shownFor_ / showDuration);
    }
}

void UIView::Hide() { InstantHide(); }

void UIView::InstantHide() {
    bool was = visible_ || showing_;
    visible_ = showing_ = false;
    Apply(0.f);
    // Hiding a view that is already hidden runs no event.
    if (was) OnHidden.Invoke();
}

}  // namespace engine
