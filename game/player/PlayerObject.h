#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/PlayerTool.h"

namespace engine {
class CharacterController;
class Collider;
class GameObject;
class Transform;
}  // namespace engine
class FuelType;

// The first-person body: walks on its character controller with the movement input, turns with
// the look input (body for yaw, camera for pitch), bobs its head while walking, can be moved to a
// fixed spot, kept near a point (the leash) and shows a tool in the hand.
class PlayerObject : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerObject)
public:
    static void Reflect(engine::TypeBuilder<PlayerObject>& t);

    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<engine::Transform> _cameraTransform;
    engine::Ref<engine::Transform> _playerHeadTransform;
    float _yLookMaxAngle = 80.f;
    float _playerBaseSpeed = 3.f;
    float _headBobTargetRotationZ = 1.5f;
    float _headBobDurationTime = 1.2f;
    engine::Ref<engine::GameObject> _camera;
    std::vector<engine::Ref<PlayerTool>> tools;
    engine::Ref<PlayerTool> currentTool;
    glm::vec2 _playerMovementInput{0.f};
    glm::vec2 _playerRotationInput{0.f};
    float _playerCurrentSpeed = 0.f;
    bool _isLeftHeadBobTurn = false;
    bool inputLocked = false;
    float moveSpeed = 3.f;
    engine::Ref<engine::Collider> collid;
    engine::Ref<engine::Transform> requiredPoint;
    float requiredDistance = 0.f;

    static constexpr float kGrabbedRadius = 0.4f;
    static constexpr float kDefaultRadius = 0.25f;
    static constexpr float kThrowColliderOffSeconds = 1.f;

    engine::GameObject* Camera() const { return _camera.Get(); }
    PlayerTool* CurrentTool() const { return currentTool.Get(); }
    engine::Transform* CameraTransform() const { return _cameraTransform.Get(); }

    void Start() override;
    void Update() override;

    // One frame of walking and of looking (what Update runs while not locked).
    void Walk();
    void Look();

    // A scripted move to the spot and facing of `target`; lasts by distance or by turn.
    void MoveTo(engine::Transform* target);
    // How long MoveTo(target) takes from where the body is.
    float MoveDuration(engine::Transform* target) const;
    void LockControls() { inputLocked = true; }
    void UnlockControls() { inputLocked = false; }
    void SetRequiredPointDistance(engine::Transform* point, float distance);
    void ClearRequiredPoint();
    bool CheckIfCurrentPositionIsAllowed(glm::vec3 position) const;
    void PrepareForGrabbed(bool flag);
    void HandleThrow();
    void ShowFuelPistol(engine::Transform* linePoint, FuelType* fuelType);
    template <class T>
    void ShowTool();
    void HideCurrentTool();
    void StartToolUse();
    void StopToolUse();
    void SetCameraActive(bool value);

private:
    float HorizontalDistanceToRequiredPoint(glm::vec3 position) const;
    void HeadBob(float inputLength);
    engine::Routine EnableColliderLater();
    engine::RoutineHandle throwRoutine_;
};

template <class T>
void PlayerObject::ShowTool() {
    for (auto& tool : tools) {
        if (auto* t = dynamic_cast<T*>(tool.Get())) {
            t->SetActive(true);
            currentTool = t;
            return;
        }
    }
}
