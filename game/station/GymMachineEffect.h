#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/TypeRegistry.h"
#include "game/station/GymMachineEffectType.h"

// What a dirty or broken machine shows: objects switched on and emitters played while the state
// lasts.
class GymMachineEffect : public engine::Behaviour {
    ENGINE_COMPONENT(GymMachineEffect)
public:
    GymMachineEffectType type = GymMachineEffectType::Dirty;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;
    std::vector<engine::Ref<engine::ParticleEmitter>> particleSystems;

    static void Reflect(engine::TypeBuilder<GymMachineEffect>& t);

    GymMachineEffectType Type() const { return type; }
    void Type(GymMachineEffectType value) { type = value; }
    void SetEffectActive(bool on);
    bool IsEffectActive() const { return active_; }

private:
    bool active_ = false;
};
