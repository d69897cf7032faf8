#include "game/player/JoystickControllerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(JoystickControllerUI);

void JoystickControllerUI::Reflect(engine::TypeBuilder<JoystickControllerUI>& t) {
    t.Field("_mainJoystickObject", &JoystickControllerUI::_mainJoystickObject);
}

engine::Transform* JoystickControllerUI::Joystick() const {
    return _mainJoystickObject ? _mainJoystickObject->transform() : nullptr;
}

void JoystickControllerUI::Start() {
    engine::Transform* joystick = Joystick();
    if (!joystick) return;
    _controllerBasePos = joystick->localPosition();
    if (engine::Transform* parent = joystick->parent())
        _parentRectTransform = parent->gameObject()->GetComponent<engine::RectTransform>();
}

namespace {
engine::OnScreenStick* StickOf(engine::Transform* joystick) {
    if (!joystick || joystick->childCount() == 0) return nullptr;
    return joystick->GetChild(0)->gameObject()->GetComponent<engine::OnScreenStick>();
}
}  // namespace

void JoystickControllerUI::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!_isInputEnabled || _isDragging) return;
    engine::Transform* joystick = Joystick();
    if (!joystick) return;
    glm::vec2 local;
    if (_parentRectTransform && _parentRectTransform->ScreenPointToLocalPoint(eventData.position, local)) {
        joystick->SetLocalPosition(glm::vec3(local, 0.f));
        if (auto* rt = joystick->gameObject()->GetComponent<engine::RectTransform>()) {
            // Anchored placement follows the local point, so the layout does not put it back.
            rt->SetAnchoredPosition(rt->anchoredPosition() + (local - glm::vec2(_controllerBasePos)));
        }
    }
    _mainJoystickObject->interactable = true;
    _mainJoystickObject->alpha = kDraggingAlpha;
    _isDragging = true;
    if (engine::OnScreenStick* stick = StickOf(joystick)) stick->OnPointerDown(eventData);
}

void JoystickControllerUI::OnDrag(engine::PointerEventData& eventData) {
    if (!_isInputEnabled) return;
    if (engine::OnScreenStick* stick = StickOf(Joystick())) stick->OnDrag(eventData);
}

void JoystickControllerUI::OnEndDrag(engine::PointerEventData& eventData) {
    if (!_isInputEnabled) return;
    engine::Transform* joystick = Joystick();
    if (!joystick) return;
    if (engine::OnScreenStick* stick = StickOf(joystick)) stick->OnPointerUp(eventData);
    _mainJoystickObject->interactable = false;
    if (auto* rt = joystick->gameObject()->GetComponent<engine::RectTransform>()) {
        const glm::vec3 lp = joystick->localPosition();
        rt->SetAnchoredPosition(rt->anchoredPosition() - (glm::vec2(lp) - glm::vec2(_controllerBasePos)));
    }
    joystick->SetLocalPosition(_controllerBasePos);
    _mainJoystickObject->alpha = 1.f;
    _isDragging = false;
}
