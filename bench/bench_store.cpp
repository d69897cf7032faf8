// Store figures on a late-game save: 150 shelf units with every shelf full and 200 loose boxes
// (two of them saved below the floor, so they go back to the safe area and settle), restored
// from the save the way a launch does it; and one frame of that store with nothing happening,
// against the same frame of the starter store; and the starter store's set-up at start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/store/CardboxGeneral.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/FurnitureManager.h"
#include "game/store/Supermarket.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kUnits = 150;
constexpr int kBoxes = 200;

// Shelf products by shelf: shelf units take dry goods on all four shelves.
std::string LateGameSave() {
    std::string shelves = fmt::format(R"("ShelvesNumber": {})", kUnits);
    const int dry[] = {0, 1, 2, 3, 7, 8};
    for (int u = 0; u < kUnits; ++u) {
        // Fifteen rows of ten behind the checkouts and the delivery spot, clear of the desk.
        const float x = -9.f + 2.f * static_cast<float>(u % 10);
        const float z = -2.5f + 1.75f * static_cast<float>(u / 10);
        std::string products;
        for (int s = 0; s < 4; ++s)
            products += fmt::format(R"({}{{"productDataId": {}, "productCount": 12, "shelfIndex": {}}})", s ? ", " : "",
                                    dry[(u + s) % 6], s);
        shelves += fmt::format(R"(, "Shelf_{0}": {{"$type": "ShelfRecord", "FurnitureIndex": {0}, "FurnitureTypeId": 0,
            "FurniturePosition": [{1}, 0, {2}], "FurnitureRotation": [0, 0, 0], "Products": [{3}]}})",
                               u, x, z, products);
    }
    std::string boxes = fmt::format(R"("CardboxNumber": {})", kBoxes);
    for (int b = 0; b < kBoxes; ++b) {
        // Down the middle of the aisles between the rows of shelf units, 30 to an aisle.
        const float x = -7.8f + 0.55f * static_cast<float>(b % 30);
        const float z = -1.5f + 1.75f * static_cast<float>(b / 30);
        const float y = b % 100 == 0 ? -1.f : 0.2f;  // two fell through the floor
        boxes += fmt::format(R"(, "Cardbox_{}": {{"$type": "CardboxRecord", "ProductType": 0, "ProductTypeId": {},
            "ProductsNumber": 12, "Position": [{}, {}, {}], "Rotation": [0, 0, 0]}})",
                             b, b % 14, x, y, z);
    }
    return fmt::format(R"({{"PlayerData": {{"Player": {{"Dollars": 5000.0, "Premium": 10, "Checkouts": 900, "StoreLevel": 12,
        "DayNumber": 60, "GameRuns": 40, "StoreEnlargments": 4, "ShopOpened": false, "Licenses": [0, 1, 2]}}}},
        "Shelves": {{"Shelves": {{{}}}}}, "Cardboxes": {{"Cardboxes": {{{}}}}},
        "Orders": {{"Orders": {{"CurrentOrders": 0, "DoneOrders": 30}}}}}})",
                       shelves, boxes);
}

// The game's default scene over a fresh data folder holding `save` (the initial save when empty).
struct Game {
    explicit Game(const std::string& save) {
        std::string error;
        engine::LayerSettings::Load(error);
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / "supermarket-bench-store";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Storage::SetPersistentDataPath(dir);
        if (!save.empty()) std::ofstream(dir / DataSaver::saveNames[0]) << save;
        engine::Random::InitState(5);
        GDPRMain::_onFilledConsentsAction = nullptr;
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        ok = engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok;
        for (int i = 0; i < 600 && ok && !GameManager::Instance->IsWorldInitialized(); ++i) world.Step(kFrame);
        ok = ok && GameManager::Instance->IsWorldInitialized();
        // Past the start: the boxes have settled and fallen asleep.
        if (ok) world.StepSeconds(3.f, kFrame);
    }
    ~Game() {
        world.DestroyAll();
        std::filesystem::remove_all(dir);
    }
    // Takes the restored furniture and boxes out again, at once.
    void Clear() {
        Environment& env = *Environment::Instance;
        for (CardboxGeneral* box : env.GetAllCardboxes()) world.DestroyImmediate(box->gameObject());
        for (Cupboard* unit : env.Supermarket->GetCupboards()) world.DestroyImmediate(unit->gameObject());
        env.Supermarket->cupboards.clear();
        env.priceLabels.clear();
    }

    std::filesystem::path dir;
    engine::World world;
    bool ok = false;
};

void BM_RestoreLateGameStore(benchmark::State& state) {
    Game game(LateGameSave());
    if (!game.ok) {
        state.SkipWithError("the scene did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.Clear();
        state.ResumeTiming();
        FurnitureManager::Instance->SpawnFurnitureObjects();
        Environment::Instance->LoadCardboxes();
    }
    state.counters["units"] = static_cast<double>(Environment::Instance->Supermarket->GetCupboards().size());
    state.counters["boxes"] = static_cast<double>(Environment::Instance->GetAllCardboxes().size());
}
BENCHMARK(BM_RestoreLateGameStore)->Unit(benchmark::kMillisecond)->Iterations(5);

// The two halves of the restore on their own.
void BM_RestoreLateGameFurniture(benchmark::State& state) {
    Game game(LateGameSave());
    if (!game.ok) return state.SkipWithError("the scene did not start");
    for (auto _ : state) {
        state.PauseTiming();
        game.Clear();
        state.ResumeTiming();
        FurnitureManager::Instance->SpawnFurnitureObjects();
    }
}
BENCHMARK(BM_RestoreLateGameFurniture)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RestoreLateGameBoxes(benchmark::State& state) {
    Game game(LateGameSave());
    if (!game.ok) return state.SkipWithError("the scene did not start");
    for (auto _ : state) {
        state.PauseTiming();
        for (CardboxGeneral* box : Environment::Instance->GetAllCardboxes()) game.world.DestroyImmediate(box->gameObject());
        state.ResumeTiming();
        Environment::Instance->LoadCardboxes();
    }
}
BENCHMARK(BM_RestoreLateGameBoxes)->Unit(benchmark::kMillisecond)->Iterations(5);

void IdleFrames(benchmark::State& state, const std::string& save) {
    Game game(save);
    if (!game.ok) {
        state.SkipWithError("the scene did not start");
        return;
    }
    for (auto _ : state) game.world.Step(kFrame);
    state.counters["objects"] = game.world.ObjectCount();
}

// The same frame without the physics step: what the game's own logic (components, routines,
// interface, the aim) costs a frame of the late-game store.
void BM_IdleFrameLogicLateGameStore(benchmark::State& state) {
    Game game(LateGameSave());
    if (!game.ok) return state.SkipWithError("the scene did not start");
    const bool automatic = engine::Physics::autoSimulation;
    engine::Physics::autoSimulation = false;
    for (auto _ : state) game.world.Step(kFrame);
    engine::Physics::autoSimulation = automatic;
}
BENCHMARK(BM_IdleFrameLogicLateGameStore)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameStarterStore(benchmark::State& state) { IdleFrames(state, ""); }
BENCHMARK(BM_IdleFrameStarterStore)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameLateGameStore(benchmark::State& state) { IdleFrames(state, LateGameSave()); }
BENCHMARK(BM_IdleFrameLateGameStore)->Unit(benchmark::kMicrosecond);

// The starter store's set-up at start, in the frame it runs in (the second: it waits a frame for
// the string tables): products on their shelves, the shop's cards, the furniture, the navigation
// mesh read back, the boxes, orders and the station and gym lists. Each run loads the default
// scene into a fresh world with nothing cached, as a start does; the load, the first frame and
// the teardown are not timed.
void BM_StoreSetUpAtStart(benchmark::State& state) {
    std::string error;
    engine::LayerSettings::Load(error);
    engine::Log::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / "supermarket-bench-setup";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Storage::SetPersistentDataPath(dir);
    GDPRMain::_onFilledConsentsAction = nullptr;
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
    engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::Clear();
        {
            engine::World world;
            engine::Random::InitState(5);
            if (!engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok) return state.SkipWithError("no scene");
            world.Step(kFrame);
            state.ResumeTiming();
            world.Step(kFrame);
            state.PauseTiming();
            if (!GameManager::Instance || !GameManager::Instance->IsWorldInitialized())
                return state.SkipWithError("the set-up did not run in the second frame");
            state.counters["objects"] = world.ObjectCount();
            world.DestroyAll();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetUpAtStart)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
