/*
 * Plays the spray's particle emitter when use starts and stops it when use ends or the tool is
 * enabled again.
 */
#include "game/player/SprayTool.h"

#include "engine/render/ParticleEmitter.h"

ENGINE_REGISTER_COMPONENT(SprayTool);

void SprayTool::Reflect(engine::TypeBuilder<SprayTool>& t) {
    t.Inherit<PlayerTool>();
    t.Field("particleSystem", &SprayTool::particleSystem);
}

void SprayTool::StartUseAnimation() {
    if (particleSystem) particleSystem->Play();
}

void SprayTool::StopUseAnimation() {
    if (particleSystem) particleSystem->Stop();
}
