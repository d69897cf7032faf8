// The station's clients in the default scene: a frame with 6 car clients at the pumps and the
// wash bays (waiting for help, washing, one queued, one driver shopping in the store), against
// the same scene with none, and the clients' own per-frame logic; then the same 6 cars with 8
// gym-goers training on 8 machines in the store's gym.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/station/ClientCar.h"
#include "game/station/ClientCarManager.h"
#include "game/station/ClientCarSpawner.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "game/station/GymMachineTrainingTypeData.h"
#include "game/station/StationManager.h"
#include "game/station/WashingMinigameManager.h"
#include "game/station/WashingStation.h"
#include "game/station/WashingStationsManager.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientSpawner.h"
#include "game/store/Environment.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/store/WalkingClient.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The default scene over a fresh data folder: three pumps standing, fuel and cleaning fluid in
// stock, the store closed (no shoppers of the director and no new cars come).
struct StationClients {
    engine::World world;
    std::vector<ClientCar*> cars;
    std::vector<GymMachine*> machines;
    GymMachineTrainingTypeData endless;
    bool ok = false;

    explicit StationClients(bool withCars, bool withGym = false) {
        std::string error;
        engine::LayerSettings::Load(error);
        engine::Log::SetConsoleEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() / "supermarket-bench-station-clients";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Storage::SetPersistentDataPath(dir);
        std::ofstream(dir / DataSaver::saveNames[0])
            << R"({"PlayerData": {"Player": {"Dollars": 500.0, "Premium": 10, "Checkouts": 3, "GameRuns": 1, "DayTime": 30000.0,
                  "DayNumber": 1, "StoreLevel": 3, "GasPumpsUpgrades": [0, 1, 2], "CleaningFluidsStates": {"0": "500"}}},
                  "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
                  "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
        engine::Random::InitState(7);
        GDPRMain::_onFilledConsentsAction = nullptr;
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        ok = engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok;
        for (int i = 0; i < 300 && ok && !(StationManager::Instance && StationManager::Instance->IsStationInitialized()); ++i)
            world.Step(kFrame);
        if (!ok) return;
        if (!withCars) {
            if (withGym) Gym();
            return;
        }
        std::vector<GasPump*> pumps = GasPumpsManager::Instance->GetActiveGasPumps();
        const auto& bays = WashingStationsManager::Instance->washingStations;
        auto add = [&](GasPump* pump, WashingStation* bay, bool help) {
            ClientCar::Context c;
            c.TargetGasPump = pump;
            c.TargetWashingStation = bay;
            c.ClientNeedHelp = help;
            c.RequiredHelp = help;
            c.CarColor = {0.6f, 0.2f, 0.2f, 1.f};
            ClientCar* car = ClientCarManager::Instance->ClientCarSpawner->SpawnRandomClientCar();
            car->Initialize(c);
            car->StartMoveToTarget();
            cars.push_back(car);
            for (int i = 0; i < 30; ++i) world.Step(kFrame);  // a little apart on the road
        };
        // Waiting at two pumps, one more queued behind the first, a self-service driver at the
        // third (it walks into the store and waits at the till), a helped wash and an automatic one.
        for (std::size_t i = 0; i < pumps.size() && i < 3; ++i) add(pumps[i], nullptr, i < 2);
        if (!pumps.empty()) add(pumps[0], nullptr, true);
        if (!bays.empty()) add(nullptr, bays.front().Get(), true);
        if (bays.size() > 1) add(nullptr, bays.back().Get(), false);
        for (int i = 0; i < 40 * 60; ++i) world.Step(kFrame);  // everyone has arrived and settled
        // The gym comes in once the cars have settled, so they stand exactly as without it.
        if (withGym) Gym();
    }
    // Eight machines put down in the store, each with a gym-goer on it for the whole run.
    void Gym() {
        Supermarket& store = *Environment::Instance->Supermarket;
        for (int i = 0; i < 8; ++i) {
            GymMachineData* data = GymMachineManager::Instance->GetGymMachineData(100 + i % 3);
            glm::vec3 at{-7.5f + 2.f * static_cast<float>(i % 4), 0.f, 5.2f - 3.6f * static_cast<float>(i / 4)};
            auto* machine = engine::Instantiate(data->ProductPrefab(), at, glm::quat(1, 0, 0, 0))->GetComponent<GymMachine>();
            machine->furnitureData = data;
            machine->OnSpawnedForPlacement();
            machine->InitOnPlace();
            store.AddNewFurnitureIfNeeded(machine);
            machines.push_back(machine);
        }
        store.UpdateNavmesh();
        endless.trainingTime = 1e9f;
        ClientSpawner& spawner = *ClientManager::Instance->ClientSpawner;
        for (GymMachine* machine : machines) {
            auto* client = spawner.SpawnPerson(machine->MoveToClientPositions.front().Get())->GetComponent<StoreClient>();
            world.Step(kFrame);
            client->SetWantedTrainings({machine->GymMachineData()->gymMachineType});
            machine->StartClientTraining(client, &endless);
        }
    }
};

void Frame(benchmark::State& state, bool withCars, bool withGym = false) {
    StationClients scene(withCars, withGym);
    if (!scene.ok) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    for (auto _ : state) scene.world.Step(kFrame);
    int waiting = 0, drivers = 0;
    for (ClientCar* car : scene.cars) {
        waiting += car->IsWaitingForHelp() ? 1 : 0;
        drivers += car->Driver() && car->Driver()->gameObject()->activeSelf() ? 1 : 0;
    }
    state.counters["cars"] = static_cast<double>(scene.cars.size());
    state.counters["waiting"] = waiting;
    state.counters["drivers_out"] = drivers;
    int training = 0;
    for (GymMachine* m : scene.machines) training += m->IsTraining() ? 1 : 0;
    state.counters["training"] = training;
}

// The 6 car clients and 8 gym-goers training in the store's gym.
void BM_StationClientsFrame_6Cars8GymGoers(benchmark::State& state) { Frame(state, true, true); }
BENCHMARK(BM_StationClientsFrame_6Cars8GymGoers)->Unit(benchmark::kMicrosecond);

// One whole frame of the default scene with the 6 car clients in place.
void BM_StationClientsFrame_6Cars(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_StationClientsFrame_6Cars)->Unit(benchmark::kMicrosecond);

// The same scene without them: the difference is what the clients cost a frame.
void BM_StationClientsFrame_NoCars(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_StationClientsFrame_NoCars)->Unit(benchmark::kMicrosecond);

// The clients' own logic in one frame: each car's path step, timer step and obstacle check,
// each driver's arrival check, and the two minigame managers' steps (one fixed step per frame).
void BM_StationClientsLogic_6Cars(benchmark::State& state) {
    StationClients scene(true);
    if (!scene.ok) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine::Time::deltaTime = kFrame;
    std::vector<WalkingClient*> walkers;
    for (ClientCar* car : scene.cars)
        if (StoreClient* d = car->Driver())
            if (WalkingClient* w = d->WalkingClient()) walkers.push_back(w);
    FuelingMinigameManager* fueling = FuelingMinigameManager::Instance;
    for (auto _ : state) {
        for (ClientCar* car : scene.cars) {
            if (car->splineFollower) car->splineFollower->Update();
            car->Update();
            car->FixedUpdate();
        }
        for (WalkingClient* w : walkers) w->Update();
        if (fueling) fueling->Update();
    }
    state.counters["cars"] = static_cast<double>(scene.cars.size());
}
BENCHMARK(BM_StationClientsLogic_6Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
