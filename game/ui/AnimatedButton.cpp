#include "game/ui/AnimatedButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(AnimatedButton);

void AnimatedButton::Reflect(engine::TypeBuilder<AnimatedButton>& t) {
    t.Inherit<engine::Button>();
    t.Field("_isBackButton", &AnimatedButton::_isBackButton);
}

void AnimatedButton::Awake() {
    Button::Awake();
    _baseButtonScale = transform()->localScale();
}

void AnimatedButton::OnDisable() {
    // A button hidden mid-animation must not come back squeezed or with a click pending.
    Button::OnDisable();
    KillTweens();
    if (_wasClicked || _isDragging) transform()->SetLocalScale(_baseButtonScale);
    _wasClicked = false;
    _isDragging = false;
    _objectScrollRect.Reset();
}

void AnimatedButton::KillTweens() { engine::tween::KillAll(transform()); }

void AnimatedButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (_wasClicked || !IsInteractable()) return;
    KillTweens();
    engine::tween::Scale(transform(), _baseButtonScale * kPressedScale, kScaleSeconds).SetLink(this);
}

void AnimatedButton::OnPointerUp(engine::PointerEventData& eventData) {
    if (_wasClicked) return;
    if (!IsInteractable()) {
        // Turned off between press and release: no click, but the button must not stay
        // squeezed, nor keep a drag flag that would swallow the next real click.
        Button::OnPointerUp(eventData);
        KillTweens();
        transform()->SetLocalScale(_baseButtonScale);
        _isDragging = false;
        return;
    }
    _wasClicked = true;
    Button::OnPointerUp(eventData);
    KillTweens();
    // Back to size, then a punch of 10 swings; the click fires when the punch ends.
    engine::tween::Scale(transform(), _baseButtonScale, kScaleSeconds).SetLink(this).OnComplete([this] {
        engine::tween::PunchScale(transform(), glm::vec3(kPunch), kPunchSeconds, 10, 1.f)
            .SetLink(this)
            .OnComplete([this] {
                transform()->SetLocalScale(_baseButtonScale);
                HandleClick();
            });
    });
}

// The click fires at the end of the release animation instead.
void AnimatedButton::OnPointerClick(engine::PointerEventData&) {}

void AnimatedButton::HandleClick() {
    _wasClicked = false;
    if (_isDragging) {
        _isDragging = false;
        return;
    }
    onClick.Invoke();
}

void AnimatedButton::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::Transform* parent = transform()->parent();
    _objectScrollRect = parent ? parent->gameObject()->GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!_objectScrollRect) return;
    _objectScrollRect->OnBeginDrag(eventData);
    _isDragging = true;
}

void AnimatedButton::OnDrag(engine::PointerEventData& eventData) {
    if (_objectScrollRect) _objectScrollRect->OnDrag(eventData);
}

void AnimatedButton::OnEndDrag(engine::PointerEventData& eventData) {
    if (!_objectScrollRect) return;
    _objectScrollRect->OnEndDrag(eventData);
    _objectScrollRect.Reset();
}
