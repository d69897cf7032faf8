/*
 * Adds one particle emitter to the tool base, which calls StopUseAnimation on every enable.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/player/PlayerTool.h"

namespace engine {
class ParticleEmitter;
}

// The cleaning spray: sprays while in use.
class SprayTool : public PlayerTool {
    ENGINE_COMPONENT(SprayTool)
public:
    static void Reflect(engine::TypeBuilder<SprayTool>& t);
    // May stay unset: both overrides check it before use.
    engine::Ref<engine::ParticleEmitter> particleSystem;
    void StartUseAnimation() override;
    void StopUseAnimation() override;
};
