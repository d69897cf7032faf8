// Gym figures in the default store: a frame with 8 gym-goers training on 8 machines against the
// same store with the machines standing idle. The difference is the gym's logic per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "game/station/GymMachineTrainingTypeData.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientSpawner.h"
#include "game/store/Environment.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/store/WalkingClient.h"

namespace {

// Runs one set-up path for both benchmarks, so their timings differ by the training alone. Frames
// builds a fresh GymScene, whose constructor loads the store, steps it until the game reports
// itself initialised and places the machines; Train then optionally puts one client on each. Only
// the world.Step calls inside the benchmark loop are timed. The scene's ok flag has to be checked
// before Train or the loop, because a failed load returns early with no machines placed.
constexpr float kFrame = 1.f / 60.f;

struct GymScene {
    GymScene() {
        std::string error;
        engine::LayerSettings::Load(error);
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / "supermarket-bench-gym";
        // Clears what an earlier run left in this fixed folder, so old saves can't change the
        // store being measured.
        std::filesystem::remove_all(dir);
        engine::Storage::SetPersistentDataPath(dir);
        engine::Random::InitState(5);
        GDPRMain::_onFilledConsentsAction = nullptr;
        // The answers are stored after the data path is set and before the scene loads, so code
        // that reads them during loading finds them.
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        ok = engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok;
        // Waits at most 300 frames, 5 s of game time. Testing ok before Instance keeps a failed
        // load from touching a manager that may not exist.
        for (int i = 0; i < 300 && ok && !GameManager::Instance->IsWorldInitialized(); ++i) world.Step(kFrame);
        if (!ok) return;
        Supermarket& store = *Environment::Instance->Supermarket;
        store.opened = false;  // no shopper comes in: only the gym-goers made here
        GymMachineManager& gym = *GymMachineManager::Instance;
        for (int i = 0; i < 8; ++i) {
            // Ids cycle through 100, 101 and 102, so the eight machines are a mix of three kinds.
            GymMachineData* data = gym.GetGymMachineData(100 + i % 3);
            // Two rows of four, 2 m apart in x and 2.5 m in z: i = 5 gives x = -5 and z = 0.
            glm::vec3 at{-7.f + 2.f * static_cast<float>(i % 4), 0.f, -2.5f + 2.5f * static_cast<float>(i / 4)};
            engine::GameObject* piece = engine::Instantiate(data->ProductPrefab(), at, glm::quat(1, 0, 0, 0));
            auto* machine = piece->GetComponent<GymMachine>();
            machine->furnitureData = data;
            machine->OnSpawnedForPlacement();
            machine->InitOnPlace();
            store.AddNewFurnitureIfNeeded(machine);
            machines.push_back(machine);
        }
        // One update after the last machine covers all eight.
        store.UpdateNavmesh();
        world.StepSeconds(1.f, kFrame);
    }
    void Train() {
        ClientSpawner& spawner = *ClientManager::Instance->ClientSpawner;
        // About 31 years of game time. The machine is handed this object's address, so it is a
        // member rather than a local of Train.
        long_.trainingTime = 1e9f;  // stays on the machine for the whole run
        for (GymMachine* machine : machines) {
            WalkingClient* walker = spawner.SpawnPerson(machine->MoveToClientPositions.front().Get());
            auto* client = walker->GetComponent<StoreClient>();
            world.Step(kFrame);
            client->SetWantedTrainings({machine->GymMachineData()->gymMachineType});
            machine->StartClientTraining(client, &long_);
        }
        world.StepSeconds(1.f, kFrame);
    }
    // Objects go first, so anything they write while being destroyed lands before the folder is
    // removed. The error_code overload reports a failed removal without throwing a filesystem
    // error.
    ~GymScene() {
        world.DestroyAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    engine::World world;
    std::vector<GymMachine*> machines;
    GymMachineTrainingTypeData long_;
    bool ok = false;
};

void Frames(benchmark::State& state, bool training) {
    GymScene scene;
    if (!scene.ok) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    if (training) scene.Train();
    for (auto _ : state) scene.world.Step(kFrame);
    // Each IsTraining adds 0 or 1, so the counter shows whether all eight clients were still
    // training when timing ended.
    int busy = 0;
    for (GymMachine* m : scene.machines) busy += m->IsTraining();
    state.counters["training"] = static_cast<double>(busy);
}

void BM_StoreFrameWith8IdleGymMachines(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_StoreFrameWith8IdleGymMachines)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameWith8GymGoersTraining(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_StoreFrameWith8GymGoersTraining)->Unit(benchmark::kMicrosecond);

}  // namespace
