/*
 * Switches the objects and particles that show one machine state, dirty or broken, on and off
 * together.
 */
#include "game/station/GymMachineEffect.h"

#include "engine/core/GameObject.h"
#include "engine/scene/EnumRegistry.h"

ENGINE_REGISTER_COMPONENT(GymMachineEffect);
ENGINE_REGISTER_ENUM(GymMachineEffectType, {{"Dirty", GymMachineEffectType::Dirty}, {"Broke", GymMachineEffectType::Broke}});

void GymMachineEffect::Reflect(engine::TypeBuilder<GymMachineEffect>& t) {
    t.Field("Type", &GymMachineEffect::type);
    t.Field("gameObjects", &GymMachineEffect::gameObjects);
    t.Field("particleSystems", &GymMachineEffect::particleSystems);
}

void GymMachineEffect::SetEffectActive(bool on) {
    active_ = on;
    for (auto& g : gameObjects)
        if (g) g->SetActive(on);
    for (auto& p : particleSystems) {
        // Entries may be empty or already destroyed, so each is tested and the rest still switch.
        if (!p) continue;
        if (on) p->Play();
        else p->Stop();
    }
}
