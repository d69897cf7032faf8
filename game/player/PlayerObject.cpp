/*
 * Drives the first-person body. While the controls are unlocked, Update walks first and then
 * looks, each pulling its input from the input system. Walking is limited by the optional leash
 * point and sets off the head sway; looking splits into camera pitch and body yaw. Scripted moves
 * go through tweens instead and share the head and camera with that input. Tools, the collider and
 * the controller's size are changed on request by other code, with currentTool naming the tool in
 * use.
 */
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundEngine.h"
#include "game/player/FuelingPistolTool.h"
#include "game/player/PlayerInputSystem.h"

ENGINE_REGISTER_COMPONENT(PlayerObject);

void PlayerObject::Reflect(engine::TypeBuilder<PlayerObject>& t) {
    t.Field("_controller", &PlayerObject::_controller);
    t.Field("_cameraTransform", &PlayerObject::_cameraTransform);
    t.Field("_playerHeadTransform", &PlayerObject::_playerHeadTransform);
    t.Field("_yLookMaxAngle", &PlayerObject::_yLookMaxAngle);
    t.Field("_playerBaseSpeed", &PlayerObject::_playerBaseSpeed);
    t.Field("_headBobTargetRotationZ", &PlayerObject::_headBobTargetRotationZ);
    t.Field("_headBobDurationTime", &PlayerObject::_headBobDurationTime);
    t.Field("_camera", &PlayerObject::_camera);
    t.Field("tools", &PlayerObject::tools);
    t.Field("moveSpeed", &PlayerObject::moveSpeed);
}

void PlayerObject::Start() {
    collid = GetComponent<engine::Collider>();
    // Tools start hidden, and empty slots in the list are tolerated.
    for (auto& tool : tools)
        if (tool) tool->SetActive(false);
}

void PlayerObject::Update() {
    if (inputLocked) return;
    Walk();
    Look();
}

void PlayerObject::Walk() {
    PlayerInputSystem* input = PlayerInputSystem::Instance;
    _playerMovementInput = input ? input->GetPlayerMovementInput() : glm::vec2(0.f);
    if (_playerMovementInput == glm::vec2(0.f)) return;
    _playerCurrentSpeed = _playerBaseSpeed;
    engine::Transform* body = transform();
    // Speed follows the length of the input: at a base speed of 3, a stick pushed halfway forward
    // walks at 1.5.
    const glm::vec3 velocity = body->forward() * _playerMovementInput.y * _playerCurrentSpeed +
                               body->right() * _playerMovementInput.x * _playerCurrentSpeed;
    const glm::vec3 before = body->position();
    // The controller is given a velocity, while the fallback has to scale by the frame time
    // itself: 3 units per second over 0.02 seconds is a step of 0.06.
    if (engine::CharacterController* controller = _controller.Get()) controller->SimpleMove(velocity);
    else body->SetPosition(before + velocity * engine::Time::deltaTime);
    // Read back after the move, since a collision may have shortened it. With a leash of 3, a step
    // from 4.0 to 3.9 stands and one from 4.0 to 4.1 is undone.
    const glm::vec3 after = body->position();
    // A step that ends outside the leash circle is taken back, unless it brings the player
    // closer: a player who took the pistol from farther away must still be able to walk back.
    if (!CheckIfCurrentPositionIsAllowed(after) &&
        HorizontalDistanceToRequiredPoint(after) > HorizontalDistanceToRequiredPoint(before))
        body->SetPosition(before);
    // Depends on the input alone, so the head also bobs when the step was blocked or taken back.
    HeadBob(glm::length(_playerMovementInput));
}

void PlayerObject::HeadBob(float inputLength) {
    engine::Transform* head = _playerHeadTransform.Get();
    // One sway at a time: this is called on every walking frame, and the running tween holds back
    // the next sway and its step sound.
    if (!head || engine::tween::IsTweening(head)) return;
    const bool wasLeft = _isLeftHeadBobTurn;
    _isLeftHeadBobTurn = !_isLeftHeadBobTurn;
    const float roll = (wasLeft ? _headBobTargetRotationZ : -_headBobTargetRotationZ) * inputLength;
    // A quarter, because a full cycle is out and back on both sides: 1.2 gives 0.3 seconds per
    // tween, so 0.6 per side.
    const float half = _headBobDurationTime * 0.25f;
    engine::tween::Sequence()
        .Append(engine::tween::LocalRotate(head, glm::vec3(0.f, 0.f, roll), half))
        .Append(engine::tween::LocalRotate(head, glm::vec3(0.f), half))
        .SetTarget(head)
        .OnComplete([head] { engine::tween::KillAll(head); });
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayWalkEffect();
}

void PlayerObject::Look() {
    PlayerInputSystem* input = PlayerInputSystem::Instance;
    _playerRotationInput = input ? input->GetPlayerRotationInput() : glm::vec2(0.f);
    if (_playerRotationInput == glm::vec2(0.f)) return;
    // No null check is needed: without an input system the rotation is zero and the method has
    // already returned.
    const float sensitivity = input->RotationInputSensitivity();
    const float dt = engine::Time::deltaTime;
    if (engine::Transform* cam = _cameraTransform.Get()) {
        const glm::quat tilted =
            cam->rotation() * glm::angleAxis(glm::radians(-(sensitivity * _playerRotationInput.y * dt)), glm::vec3(1, 0, 0));
        float pitch = engine::QuatToEuler(tilted).x;
        // Brings the angle into -180 to 180 before the clamp. Looking up slightly can read as 350,
        // which becomes -10; left as it is, the clamp would throw the view to the lower limit of
        // 80.
        if (pitch > 180.f) pitch -= 360.f;
        pitch = std::clamp(pitch, -_yLookMaxAngle, _yLookMaxAngle);
        const glm::vec3 current = cam->eulerAngles();
        cam->SetEulerAngles(glm::vec3(pitch, current.y, current.z));
    }
    engine::Transform* body = transform();
    // Yaw goes to the body rather than the camera, so walking forward follows the view. At
    // sensitivity 120, an input of 0.5 over 0.02 seconds turns it 1.2 degrees.
    body->SetRotation(body->rotation() *
                      glm::angleAxis(glm::radians(sensitivity * _playerRotationInput.x * dt), glm::vec3(0, 1, 0)));
}

float PlayerObject::MoveDuration(engine::Transform* target) const {
    if (!target) return 0.f;
    const float distance = glm::distance(transform()->position(), target->position());
    const glm::vec3 a = transform()->forward(), b = target->forward();
    float angle = 0.f;
    // A near-zero direction has no angle, so the turn counts as 0 instead of dividing by zero. The
    // clamp below keeps rounding from pushing the cosine past 1, where acos gives NaN.
    const float lengths = glm::dot(a, a) * glm::dot(b, b);
    if (lengths >= 1e-15f)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(a, b) / std::sqrt(lengths), -1.f, 1.f)));
    // The slower part decides. 6 units at speed 3 take 2 seconds and a 90 degree turn takes 0.5,
    // so the move lasts 2; a half turn on the spot lasts 1. moveSpeed has to be above zero.
    return std::max(distance / moveSpeed, angle / 180.f);
}

// Does not lock the controls: unless the caller does, Update goes on walking and looking against
// these tweens.
void PlayerObject::MoveTo(engine::Transform* target) {
    if (!target) return;
    const float duration = MoveDuration(target);
    engine::tween::Move(transform(), target->position(), duration);
    engine::tween::Rotate(transform(), target->eulerAngles(), duration);
    if (_playerHeadTransform) {
        // Ends a sway in progress, which would otherwise fight the tween that levels the head.
        engine::tween::KillAll(_playerHeadTransform.Get());
        engine::tween::LocalRotate(_playerHeadTransform.Get(), glm::vec3(0.f), duration);
    }
    if (_cameraTransform) engine::tween::LocalRotate(_cameraTransform.Get(), glm::vec3(0.f), duration);
}

void PlayerObject::SetRequiredPointDistance(engine::Transform* point, float distance) {
    requiredPoint = point;
    requiredDistance = distance;
}

void PlayerObject::ClearRequiredPoint() {
    requiredPoint.Reset();
    requiredDistance = 0.f;
}

float PlayerObject::HorizontalDistanceToRequiredPoint(glm::vec3 position) const {
    engine::Transform* point = requiredPoint.Get();
    if (!point) return 0.f;
    const glm::vec3 p = point->position();
    // Height is left out, so stairs or a raised point do not shorten the leash.
    return glm::length(glm::vec2(position.x - p.x, position.z - p.z));
}

bool PlayerObject::CheckIfCurrentPositionIsAllowed(glm::vec3 position) const {
    // No point means no leash. With one, the circle itself is already outside: at a distance of
    // exactly 3, a leash of 3 refuses.
    if (!requiredPoint) return true;
    return HorizontalDistanceToRequiredPoint(position) < requiredDistance;
}

void PlayerObject::PrepareForGrabbed(bool flag) {
    engine::CharacterController* controller = _controller.Get();
    if (!controller) return;
    glm::vec3 center = controller->center();
    // Only z is reset, for both values of flag; the flag chooses the radius.
    center.z = 0.f;
    controller->SetCenter(center);
    controller->SetRadius(flag ? kGrabbedRadius : kDefaultRadius);
}

void PlayerObject::HandleThrow() {
    if (!collid) return;
    collid->SetEnabled(false);
    // A new throw restarts the wait. Throws at 0 and 0.6 seconds bring the collider back at 1.6;
    // the first routine would have done so at 1.0.
    if (throwRoutine_) StopCoroutine(throwRoutine_);
    throwRoutine_ = StartCoroutine(EnableColliderLater());
}

engine::Routine PlayerObject::EnableColliderLater() {
    co_await engine::WaitForSeconds{kThrowColliderOffSeconds};
    // Tested again because the collider may have gone during the wait. The handle is then cleared,
    // so a later throw does not stop a finished routine.
    if (collid) collid->SetEnabled(true);
    throwRoutine_ = {};
}

void PlayerObject::ShowFuelPistol(engine::Transform* linePoint, FuelType* fuelType) {
    for (auto& tool : tools) {
        auto* pistol = dynamic_cast<FuelingPistolTool*>(tool.Get());
        // The first pistol that accepts the fuel wins. If none does, the current tool stays as it
        // was.
        if (!pistol || !pistol->Accepts(fuelType)) continue;
        pistol->SetActive(true);
        currentTool = pistol;
        pistol->SetSecondPoint(linePoint);
        return;
    }
}

void PlayerObject::HideCurrentTool() {
    PlayerTool* tool = currentTool.Get();
    if (!tool) return;
    // The animation is stopped while the tool is still active. After the reset below, StartToolUse
    // and StopToolUse do nothing until another tool is shown.
    tool->StopUseAnimation();
    tool->SetActive(false);
    currentTool.Reset();
}

void PlayerObject::StartToolUse() {
    if (PlayerTool* tool = currentTool.Get()) tool->StartUseAnimation();
}

void PlayerObject::StopToolUse() {
    if (PlayerTool* tool = currentTool.Get()) tool->StopUseAnimation();
}

void PlayerObject::SetCameraActive(bool value) {
    if (_camera) _camera->SetActive(value);
}
