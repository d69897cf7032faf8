#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/StationManager.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"
#include "game/station/ClientCar.h"
#include "game/station/Tanker.h"

namespace {

// The station scene with 8 client cars and 2 delivery trucks driving long lanes side by side,
// every one checking the box ahead of it. They drive in pairs, one close behind the other; in two
// pairs the leader stands still, so its follower waits and looks again every 2 s.
struct StationTraffic {
    engine::World world;
    std::vector<Vehicle*> vehicles;

    StationTraffic() {
        engine::Log::SetConsoleEnabled(false);
        std::string layersError;
        engine::LayerSettings::Load(layersError);
        auto r = engine::SceneLoader::Load(world, "Scenes/Station.scene.json");
        if (!r.ok) throw std::runtime_error(r.error);
        engine::GameObject* templates = world.Find("Station/Templates");
        const char* cars[] = {"Car Sedan", "Car Hatchback", "Car Van"};
        for (int i = 0; i < 10; ++i) {
            const bool truck = i >= 8;
            const std::string name = truck ? (i == 8 ? "Fuel Truck" : "Fluid Truck") : cars[i % 3];
            engine::GameObject* original = nullptr;
            for (engine::Transform* t : templates->transform()->children())
                if (t->gameObject()->name() == name) original = t->gameObject();
            engine::GameObject* copy = engine::Instantiate(original, nullptr);
            copy->SetActive(true);
            auto* lane = world.CreateGameObject("lane")->AddComponent<engine::SplinePath>();
            const float z = 40.f + static_cast<float>(i / 2) * 4.f;
            const float x = (i % 2 == 1) ? -4995.f : -5000.f;  // pairs: one just behind the other
            lane->SetPoints({{x, 0.f, z}, {5000.f, 0.f, z}});
            lane->SetType(engine::SplineType::Polyline);
            Vehicle* v = copy->GetComponent<Vehicle>();
            v->SetFollowedPath(lane);
            // The first two pairs' leaders wait where they are: their followers stay blocked.
            if (!(i == 1 || i == 3)) v->StartMove(true);
            vehicles.push_back(v);
        }
        for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f);
    }
};

// The whole frame: path following, wheels, obstacle checks, physics and everything else the
// station scene runs.
void BM_StationFrame_8Cars2Trucks(benchmark::State& state) {
    StationTraffic traffic;
    for (auto _ : state) traffic.world.Step(1.f / 60.f);
    int blocked = 0;
    for (Vehicle* v : traffic.vehicles) blocked += v->HasObstacleAhead() ? 1 : 0;
    state.counters["blocked"] = blocked;
}
BENCHMARK(BM_StationFrame_8Cars2Trucks)->Unit(benchmark::kMicrosecond);

// The vehicles' own logic in one frame: each one's per-frame step and its obstacle check (one
// fixed step per frame at 60 fps on average 0.83 of one; counted as a whole one here).
void BM_VehicleLogic_8Cars2Trucks(benchmark::State& state) {
    StationTraffic traffic;
    engine::Time::deltaTime = 1.f / 60.f;
    for (auto _ : state) {
        for (Vehicle* v : traffic.vehicles) {
            v->splineFollower->Update();
            v->Update();
            v->FixedUpdate();
        }
    }
}
BENCHMARK(BM_VehicleLogic_8Cars2Trucks)->Unit(benchmark::kMicrosecond);

// The default scene as the headless program runs it, with the computer open on the station's
// supplies and a fuel delivery counting down, so the time line and the speed-up panel tick.
struct SuppliesOpen {
    engine::World world;
    std::vector<engine::Behaviour*> page;  // every behaviour of the station's pages

    explicit SuppliesOpen(benchmark::State& state, bool open = true) {
        engine::Log::SetConsoleEnabled(false);
        engine::Application::isBatchMode = true;
        const auto dir = std::filesystem::temp_directory_path() / ("supermarket-bench-station-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Storage::SetPersistentDataPath(dir.string());
        ConsentAutoAnswer::SetFromOption("accept");
        engine::Random::InitState(1);
        std::string error;
        if (!engine::LayerSettings::Load(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto r = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        for (int i = 0; i < 600 && !(StationManager::Instance && StationManager::Instance->IsStationInitialized()); ++i)
            world.Step(1.f / 60.f);
        ShopScreen* shop = GameManager::Instance->mainUIManager->ShopScreen.Get();
        if (open) shop->ShowFuelSupplies();
        FuelOrdersManager::Instance->StartFuelOrder(FuelSupplyManager::Instance->LoadAllOrderProducts().at(0));
        FuelOrdersManager::Instance->RemainTime = 1e6f;  // counts down for the whole measurement
        for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);
        engine::Transform* root = shop->transform()->Find("Content/StorePage/SuppliesPage/StationSupplies");
        if (!root) {
            state.SkipWithError("no station supplies page");
            return;
        }
        for (engine::Behaviour* b : root->gameObject()->GetComponentsInChildren<engine::Behaviour>())
            if (b->IsActiveAndEnabled()) page.push_back(b);
    }
    ~SuppliesOpen() {
        engine::Application::Shutdown(world);
        world.Step(0.f);
        engine::Application::ResetQuit();
    }
};

// The whole game frame with a delivery counting down, the station's supplies page closed (0) and
// open (1).
void BM_GameFrame_StationSuppliesOpen(benchmark::State& state) {
    SuppliesOpen open(state, state.range(0) != 0);
    for (auto _ : state) open.world.Step(1.f / 60.f);
    state.counters["page_behaviours"] = static_cast<double>(open.page.size());
}
BENCHMARK(BM_GameFrame_StationSuppliesOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The station pages' own per-frame logic: every behaviour of the page stepped once.
void BM_StationSuppliesPageLogic(benchmark::State& state) {
    SuppliesOpen open(state);
    engine::Time::deltaTime = 1.f / 60.f;
    for (auto _ : state)
        for (engine::Behaviour* b : open.page) b->Update();
    state.counters["page_behaviours"] = static_cast<double>(open.page.size());
}
BENCHMARK(BM_StationSuppliesPageLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
