#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// A tool the player's hand can show (fuel pistol, washing gun, spray, wrench).
class PlayerTool : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<PlayerTool>&) {}

    virtual void StartUseAnimation() = 0;
    virtual void StopUseAnimation() = 0;
    void SetActive(bool value);
    // A tool shown again never carries on an animation from before.
    void OnEnable() override { StopUseAnimation(); }
};
