/*
 * Makes a joystick panel float: it jumps to the pointer when a drag begins, hands the press, the
 * moves and the release to the stick inside it, and returns to its resting spot at the end. Start
 * has to run before the first drag, since it records that spot and the parent rectangle used to
 * convert screen points. _isDragging ties a begin to its end, and HandleInput decides whether the
 * three drag handlers respond.
 */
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
    // Interface elements are placed by their anchored position: that is the resting spot.
    if (auto* rt = joystick->gameObject()->GetComponent<engine::RectTransform>())
        _controllerBasePos = glm::vec3(rt->anchoredPosition(), 0.f);
    if (engine::Transform* parent = joystick->parent())
        _parentRectTransform = parent->gameObject()->GetComponent<engine::RectTransform>();
}

namespace {
// Relies on child order: the stick has to sit on child 0. A missing panel or one without children
// gives null, and the handlers then skip the stick.
engine::OnScreenStick* StickOf(engine::Transform* joystick) {
    if (!joystick || joystick->childCount() == 0) return nullptr;
    return joystick->GetChild(0)->gameObject()->GetComponent<engine::OnScreenStick>();
}
}  // namespace

void JoystickControllerUI::OnBeginDrag(engine::PointerEventData& eventData) {
    // A second begin during a running drag is dropped, so the panel does not jump away from the
    // first finger.
    if (!_isInputEnabled || _isDragging) return;
    engine::Transform* joystick = Joystick();
    if (!joystick) return;
    glm::vec2 local;
    if (_parentRectTransform && _parentRectTransform->ScreenPointToLocalPoint(eventData.position, local))
        if (auto* rt = joystick->gameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(local);
    _mainJoystickObject->interactable = true;
    _mainJoystickObject->alpha = kDraggingAlpha;
    _isDragging = true;
    // Pressed last, once the panel stands at its new place, with the same event that placed it.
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
    // Released before the panel moves back, the reverse of the order in OnBeginDrag.
    if (engine::OnScreenStick* stick = StickOf(joystick)) stick->OnPointerUp(eventData);
    _mainJoystickObject->interactable = false;
    if (auto* rt = joystick->gameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(glm::vec2(_controllerBasePos));
    _mainJoystickObject->alpha = 1.f;
    _isDragging = false;
}
