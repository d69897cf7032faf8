/*
 * Runs the washing gun between BeginWashing and EndWashing. While the pointer is held, each frame
 * casts a ray from the camera's centre, and a hit on the washed car stamps lastHitTime and raises
 * OnWashingHit. The spray follows that stamp rather than the button, and SetSpray passes each
 * change to both emitters and to the OnSprayChanged listeners.
 */
#include "game/player/WashingGunTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"

ENGINE_REGISTER_COMPONENT(WashingGunTool);

void WashingGunTool::Reflect(engine::TypeBuilder<WashingGunTool>& t) {
    t.Inherit<PlayerTool>();
    t.Field("rayDistance", &WashingGunTool::rayDistance);
    t.Field("particles", &WashingGunTool::particles);
    t.Field("camera", &WashingGunTool::camera);
}

void WashingGunTool::BeginWashing(engine::GameObject* car, engine::ParticleEmitter* bayParticles) {
    washing = true;
    washedCar = car;
    bayHitParticles = bayParticles;
}

void WashingGunTool::EndWashing() {
    washing = false;
    // Must come before the references are reset, or the bay's emitter could no longer be reached
    // to stop it.
    SetSpray(false);
    washedCar.Reset();
    bayHitParticles.Reset();
}

void WashingGunTool::SetSpray(bool on) {
    // Acts on changes only, so Update can call this every frame without restarting the emitters or
    // repeating the event.
    if (on == particlesActive) return;
    particlesActive = on;
    for (engine::ParticleEmitter* emitter : {particles.Get(), bayHitParticles.Get()}) {
        if (!emitter) continue;
        if (on) emitter->Play();
        else emitter->Stop();
    }
    OnSprayChanged.Invoke(on);
}

void WashingGunTool::Update() {
    if (!washing) return;
    const glm::vec2 pointer = engine::Input::mousePosition();
    // On a screen 1920 wide the pointer has to be right of x = 640.
    if (engine::Input::GetMouseButton(0) && pointer.x > engine::Camera::screenWidth() / 3.f) {
        engine::Camera* cam = camera ? camera.Get() : engine::Camera::main();
        engine::RaycastHit hit;
        if (cam && engine::Physics::Raycast(cam->CenterRay(), hit, rayDistance)) {
            engine::GameObject* car = washedCar.Get();
            engine::Transform* hitTransform = hit.transform();
            // The ray may strike a part below the car's root, so descendants count as the car too.
            if (car && hitTransform && (hitTransform == car->transform() || hitTransform->IsChildOf(car->transform()))) {
                lastHitTime = engine::Time::time;
                OnWashingHit.Invoke();
                // The hit may have finished the wash and put the gun away.
                if (!washing) return;
            }
        }
    }
    // A hit at 5.0 s keeps the spray on at 5.1 s; without another hit it is off at 5.3 s.
    SetSpray(engine::Time::time - lastHitTime < kHitShowSeconds);
}
