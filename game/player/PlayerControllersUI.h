#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class GameObject;
}

// Shows the on-screen controls of the look style in use: two joysticks, or one joystick and
// the drag area.
class PlayerControllersUI : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerControllersUI)
public:
    static void Reflect(engine::TypeBuilder<PlayerControllersUI>& t);

    engine::Ref<engine::GameObject> _standardControllersGroup;
    engine::Ref<engine::GameObject> _alternativeControllersGroup;

    void Awake() override;
    void OnControllerTypeChanged(bool alternative);
    void OnPlayerObjectStateChanged(bool enabled);
};
