#include "game/ui/AnimatedButton.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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
    tween_ = {};
    if (_wasClicked || _isDragging) transform()->SetLocalScale(_baseButtonScale);
    _wasClicked = false;
    _isDragging = false;
    _objectScrollRect.Reset();
}

void AnimatedButton::KillTweens() {
    if (tween_) StopCoroutine(tween_);
    tween_ = {};
}

engine::Routine AnimatedButton::ScaleTo(glm::vec3 to, float seconds) {
    glm::vec3 from = transform()->localScale();
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime;
        transform()->SetLocalScale(glm::mix(from, to, std::min(elapsed / seconds, 1.f)));
    }
    transform()->SetLocalScale(to);
}

engine::Routine AnimatedButton::ReleaseAnimation() {
    co_await ScaleTo(_baseButtonScale, kScaleSeconds);
    // Punch: a damped wobble of 10 swings around the resting scale that ends on it.
    const float vibrato = 10.f;
    float elapsed = 0.f;
    while (elapsed < kPunchSeconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime;
        float t = std::min(elapsed / kPunchSeconds, 1.f);
        float swing = std::sin(t * vibrato * glm::pi<float>()) * (1.f - t);
        transform()->SetLocalScale(_baseButtonScale + glm::vec3(kPunch) * swing);
    }
    transform()->SetLocalScale(_baseButtonScale);
    tween_ = {};
    HandleClick();
}

void AnimatedButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (_wasClicked || !IsInteractable()) return;
    KillTweens();
    tween_ = StartCoroutine(ScaleTo(_baseButtonScale * kPressedScale, kScaleSeconds));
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
    tween_ = StartCoroutine(ReleaseAnimation());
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
