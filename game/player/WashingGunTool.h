#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerTool.h"

namespace engine {
class Camera;
class GameObject;
class ParticleEmitter;
}  // namespace engine

// The car-wash gun. While the washing minigame runs it sprays where the player holds the
// pointer (outside the left third, where the walking stick sits) and counts hits on the car.
// The minigame hands it the car being washed and its bay's hit particles when it starts, so
// only that car counts and only that bay's spray shows.
class WashingGunTool : public PlayerTool {
    ENGINE_COMPONENT(WashingGunTool)
public:
    static void Reflect(engine::TypeBuilder<WashingGunTool>& t);
    float rayDistance = 2.f;
    engine::Ref<engine::ParticleEmitter> particles;
    engine::Ref<engine::Camera> camera;
    float lastHitTime = -1000.f;
    bool particlesActive = false;

    // Set by the washing minigame for its run.
    bool washing = false;
    engine::Ref<engine::GameObject> washedCar;
    engine::Ref<engine::ParticleEmitter> bayHitParticles;
    // A frame in which the spray hit the washed car.
    engine::Event<> OnWashingHit;
    // The spray went on (true) or off (false): the bay sprays the car with it.
    engine::Event<bool> OnSprayChanged;

    static constexpr float kHitShowSeconds = 0.2f;

    void BeginWashing(engine::GameObject* car, engine::ParticleEmitter* bayParticles);
    void EndWashing();
    void StartUseAnimation() override {}
    void StopUseAnimation() override {}
    void Update() override;
    void OnDisable() override { particlesActive = false; }

private:
    void SetSpray(bool on);
};
