#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "engine/core/Ref.h"
#include "game/player/Inputs.h"

namespace engine {
class GameObject;
}

// The player's two inputs each frame: movement and look. Look comes from one of two control
// styles chosen in the settings: the standard style reads "Rotate" (a second stick, the gamepad,
// the mouse), the alternative style reads drags on a screen area.
class PlayerInputSystem : public Singleton<PlayerInputSystem> {
    ENGINE_COMPONENT(PlayerInputSystem)
public:
    static void Reflect(engine::TypeBuilder<PlayerInputSystem>& t);

    // True: the alternative (drag) look control.
    static inline engine::Event<bool>& e_OnControllerTypeChanged = *new engine::Event<bool>();

    std::shared_ptr<::Inputs> Inputs;
    bool IsAlternativeRotationControllerEnabled = false;
    glm::vec2 customPlayerRotation{0.f};
    float baseRotationAngle = 120.f;
    float innerRotationFactor = 1.f;
    float DragRotationFactor = 1.3f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Whether the desktop window should hold the mouse for looking: while the player walks
    // around in the game, not while a screen, the consent questions or the till want the pointer,
    // nor while Left Alt is held (to reach the HUD buttons with the mouse).
    bool WantsMouseCaptured() const;

    void HandleInputs(bool enabled);
    glm::vec2 GetPlayerMovementInput();
    glm::vec2 GetPlayerRotationInput();
    float RotationInputSensitivity() const { return baseRotationAngle * innerRotationFactor; }
    float InnerRotationFactor() const { return innerRotationFactor; }
    void ChangeControllerType(bool alternate);
    void ChangeRotationSensitivity(float factor) { innerRotationFactor = factor; }
    void OnPlayerRotationControllerDrag(glm::vec2 delta);

private:
    mutable engine::Ref<engine::GameObject> consentPanel_;
};
