/*
 * Feeds a control with the movement of one finger, taken from the input system's finger events. A
 * press inside the allowed area claims the finger, its moves send scaled deltas, and its release
 * frees the slot for another. Update supplies the zero for frames without a move, as a resting
 * finger raises no move that could send it. Subscriptions last from OnEnable to OnDisable.
 */
#include "game/player/OnScreenDragArea.h"

#include "engine/core/Time.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"

namespace Vantorel::TarvekGame::Input {

ENGINE_REGISTER_COMPONENT(OnScreenDragArea);

void OnScreenDragArea::Reflect(engine::TypeBuilder<OnScreenDragArea>& t) {
    t.Field("_controlPath", &OnScreenDragArea::_controlPath);
    t.Field("_startDragAllowedArea", &OnScreenDragArea::_startDragAllowedArea);
    t.Field("_inputScale", &OnScreenDragArea::_inputScale);
}

void OnScreenDragArea::OnEnable() {
    OnScreenControl::OnEnable();
    controlPath = _controlPath;
    // Forgets a finger held when the component was last disabled: its release went unheard, and a
    // stale index would block new drags.
    _currentFinger = -1;
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    input->EnableFingerEvents();
    fingerEventsOn_ = true;
    down_ = input->onFingerDown.Subscribe(this, [this](const engine::Finger& f) { OnFingerDown(f); });
    move_ = input->onFingerMove.Subscribe(this, [this](const engine::Finger& f) { OnFingerMove(f); });
    up_ = input->onFingerUp.Subscribe(this, [this](const engine::Finger& f) { OnFingerUp(f); });
}

void OnScreenDragArea::OnDisable() {
    OnScreenControl::OnDisable();
    engine::InputSystem* input = engine::InputSystem::Current();
    // The flag pairs DisableFingerEvents with an earlier EnableFingerEvents made by this object.
    if (!input || !fingerEventsOn_) return;
    input->onFingerDown.Unsubscribe(down_);
    input->onFingerMove.Unsubscribe(move_);
    input->onFingerUp.Unsubscribe(up_);
    input->DisableFingerEvents();
    fingerEventsOn_ = false;
}

void OnScreenDragArea::OnFingerDown(const engine::Finger& finger) {
    // The first finger keeps control; others are ignored until it lifts.
    if (_currentFinger != -1) return;
    if (!OnScreenAllowedAreaUtility::IsScreenPointInAllowedArea(_startDragAllowedArea, finger.screenPosition)) return;
    _currentFinger = finger.index;
    _lastScreenPosition = finger.screenPosition;
}

void OnScreenDragArea::OnFingerMove(const engine::Finger& finger) {
    if (finger.index != _currentFinger) return;
    // A delta between events, not from the start of the drag: moves to x 100, 104 and 110 send 4
    // and then 6 at scale 1. _inputValue keeps the unscaled delta.
    _inputValue = finger.screenPosition - _lastScreenPosition;
    SendValueToControl(glm::vec2(_inputValue.x * _inputScale.x, _inputValue.y * _inputScale.y));
    _resetInputNextFrame = true;
    _inputReceivedAtFrame = engine::Time::frameCount;
    _lastScreenPosition = finger.screenPosition;
}

void OnScreenDragArea::OnFingerUp(const engine::Finger& finger) {
    if (finger.index != _currentFinger) return;
    _currentFinger = -1;
    // Zero is sent here because Update returns early once no finger is tracked.
    SendValueToControl(glm::vec2(0.f));
}

void OnScreenDragArea::Update() {
    if (_currentFinger == -1 || !_resetInputNextFrame) return;
    // A value sent in frame 100 survives that frame's Update; frame 101 without a move sends zero.
    if (_inputReceivedAtFrame < engine::Time::frameCount) {
        SendValueToControl(glm::vec2(0.f));
        _inputValue = glm::vec2(0.f);
    }
}

}  // namespace Vantorel::TarvekGame::Input
