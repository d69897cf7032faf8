#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/SceneLoader.h"
#include "game/player/WashingGunTool.h"
#include "game/station/ClientCar.h"
#include "game/station/WashingMinigameManager.h"
#include "game/station/WashingStation.h"
#include "game/station/WashingStationsManager.h"

namespace {

// The station scene with a car in each bay: bay 1 washes its car automatically, and at bay 0 the
// player's gun, held on the car from beside it, sprays and counts the hand wash every frame.
struct TwoWashes {
    engine::World world;
    WashingGunTool* gun = nullptr;
    WashingStation* bays[2] = {nullptr, nullptr};
    int hits = 0;

    TwoWashes() {
        engine::Log::SetConsoleEnabled(false);
        std::string layersError;
        engine::LayerSettings::Load(layersError);
        auto r = engine::SceneLoader::Load(world, "Scenes/Station.scene.json");
        if (!r.ok) throw std::runtime_error(r.error);
        world.Step(1.f / 60.f);
        WashingStationsManager* wash = WashingStationsManager::Instance;
        bays[0] = wash->washingStations.at(0).Get();
        bays[1] = wash->washingStations.at(1).Get();
        engine::GameObject* sedan = nullptr;
        for (engine::Transform* t : world.Find("Station/Templates")->transform()->children())
            if (t->gameObject()->name() == "Car Sedan") sedan = t->gameObject();
        if (!wash || !sedan) throw std::runtime_error("no wash manager or car template");
        ClientCar* cars[2];
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* copy = engine::Instantiate(sedan, nullptr);
            copy->transform()->SetPositionAndRotation(bays[i]->CenterPoint->position(), engine::EulerToQuat({0.f, 90.f, 0.f}));
            copy->SetActive(true);
            cars[i] = copy->GetComponent<ClientCar>();
        }
        bays[1]->AutoWashingDuration = 1e9f;
        bays[1]->StartAutoWashing(cars[1], [] {});

        // The player's eye beside car 0, looking at its body.
        engine::GameObject* eye = world.CreateGameObject("Eye");
        const glm::vec3 c = cars[0]->transform()->position();
        eye->transform()->SetPosition(c + glm::vec3(0.f, 1.6f, -2.1f));
        eye->transform()->LookAt(c + glm::vec3(0.f, 0.7f, 0.f));
        auto* camera = eye->AddComponent<engine::Camera>();
        gun = eye->AddComponent<WashingGunTool>();
        gun->camera = camera;
        gun->particles = eye->AddComponent<engine::ParticleEmitter>();
        WashingMinigameManager* minigame = WashingMinigameManager::Instance;
        minigame->progressSpeed = 1e-6f;  // the wash never completes while measured
        minigame->StartNew(cars[0], [] {});
        bays[0]->StartWashingByHand(cars[0]);
        gun->OnWashingHit.Subscribe([this, minigame] {
            ++hits;
            minigame->RegisterProgress();
        });
        gun->OnSprayChanged.Subscribe([this](bool on) {
            if (on) bays[0]->EnableWashingParticlesOnWashingToolHit();
            else bays[0]->DisableWashingParticlesOnWashingToolHit();
        });
        gun->BeginWashing(cars[0]->gameObject(), nullptr);
        auto& mouse = world.GetSystem<engine::InputSystem>().mouse();
        mouse.SetPosition({engine::Camera::screenWidth() * 0.8f, engine::Camera::screenHeight() * 0.5f});
        mouse.Press(engine::MouseButton::Left);
        for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f);
        if (hits == 0 || !gun->particlesActive) throw std::runtime_error("the gun does not hit the car");
    }
};

// The wash logic of one frame: the gun's ray and hit check, the hand wash's progress, and both
// bays' sprays (the automatic one at 300 particles a second, the hand one at 50).
void BM_CarWashLogic_HandAndAutomatic(benchmark::State& state) {
    TwoWashes washes;
    engine::Time::deltaTime = 1.f / 60.f;
    engine::ParticleEmitter* sprays[2] = {washes.bays[0]->WashingParticles.Get(), washes.bays[1]->WashingParticles.Get()};
    for (auto _ : state) {
        washes.gun->Update();
        sprays[0]->Update();
        sprays[1]->Update();
    }
    state.counters["particles"] = sprays[0]->particleCount() + sprays[1]->particleCount();
}
BENCHMARK(BM_CarWashLogic_HandAndAutomatic)->Unit(benchmark::kMicrosecond);

// The same without the sprays: what the game's own wash code costs.
void BM_CarWashLogic_GunAndProgressOnly(benchmark::State& state) {
    TwoWashes washes;
    engine::Time::deltaTime = 1.f / 60.f;
    for (auto _ : state) washes.gun->Update();
}
BENCHMARK(BM_CarWashLogic_GunAndProgressOnly)->Unit(benchmark::kMicrosecond);

// One whole frame of the station scene with both washes running.
void BM_CarWashFrame_TwoBays(benchmark::State& state) {
    TwoWashes washes;
    for (auto _ : state) washes.world.Step(1.f / 60.f);
}
BENCHMARK(BM_CarWashFrame_TwoBays)->Unit(benchmark::kMicrosecond);

}  // namespace
