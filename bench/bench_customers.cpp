// Customer figures in the default store: a frame with 30 shoppers walking, choosing and queuing
// (against the same store without shoppers), and the navigation queries of a burst of 10 new
// shoppers heading for their first shelf parts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/core/GameTimeManager.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/store/Checkout.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientSpawner.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Shelf.h"
#include "game/store/ShelvesList.h"
#include "game/store/ShopProduct.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/store/WalkingClient.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The game's default scene, started over a fresh data folder, every shelf stocked, store open.
struct StoreScene {
    // Prepares everything the load reads before loading: layers, data folder, random seed and
    // stored consent. When the load fails it returns early with ok false, and the benchmarks must
    // check ok before they touch any manager.
    StoreScene() {
        std::string error;
        engine::LayerSettings::Load(error);
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / "supermarket-bench-customers";
        // The folder name is fixed, so a run that was cut short may have left files here; removing
        // them keeps an old save from changing the store that is measured.
        std::filesystem::remove_all(dir);
        engine::Storage::SetPersistentDataPath(dir);
        engine::Random::InitState(5);
        // This is static and outlives a scene, so a callback set during an earlier benchmark in
        // the same process is dropped.
        GDPRMain::_onFilledConsentsAction = nullptr;
        // The three answers are stored before the load, so the consent screen has nothing left to
        // ask and does not hold up the start.
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        ok = engine::SceneLoader::Load(world, "Scenes/Main.scene.json").ok;
        // Waits at most 300 frames, five game seconds. ok is tested before Instance, so a failed
        // load never reaches the manager.
        for (int i = 0; i < 300 && ok && !GameManager::Instance->IsWorldInitialized(); ++i) world.Step(kFrame);
        if (!ok) return;
        auto products = ProductManager::Instance->LoadAllProducts();
        Supermarket& store = *Environment::Instance->Supermarket;
        if (products.empty()) {
            // With no products to load, one made here stands in. The list holds plain pointers, so
            // own keeps the object alive.
            own = std::make_unique<ProductData>();
            own->productId = 990;
            own->unitPrice = 1.5f;
            own->marketPrice = 2.f;
            products.push_back(own.get());
        }
        // A store without furniture yet gets four shelf units of two parts at the back.
        if (store.GetCupboards().empty())
            for (int u = 0; u < 4; ++u) ShelfUnit(store, {-8.5f + 4.f * static_cast<float>(u), 0.f, 5.f}, products.front());
        // k runs on across all units and moves only when a shelf is filled, so the products take
        // turns: with three of them the filled shelves get 0, 1, 2, 0 and so on.
        int k = 0;
        for (Cupboard* unit : store.GetCupboards()) {
            const auto& shelves = unit->Shelves();
            for (size_t i = 0; i < shelves.size(); ++i)
                if (shelves[i] && !shelves[i]->HasProducts() && !products.empty())
                    unit->AddProducts(products[static_cast<size_t>(k++) % products.size()]->productId, 8, static_cast<int>(i));
        }
        store.opened = true;
        GameTimeManager::Instance->CurrentDayState = DayStateType::Day;
    }
    // Builds one unit by hand: two parts 1.2 apart, each with a place for the customer to stand
    // and one shelf of 40 products.
    void ShelfUnit(Supermarket& store, glm::vec3 at, ProductData* product) {
        engine::GameObject* unit = world.CreateGameObject("Bench Shelf Unit");
        // Kept inactive until the parts are listed in ShelvesParts, so that the unit is switched
        // on with its references already in place.
        unit->SetActive(false);
        unit->transform()->SetPosition(at);
        auto* cupboard = unit->AddComponent<Cupboard>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* part = world.CreateGameObject("Part", unit->transform());
            part->transform()->SetLocalPosition({1.2f * static_cast<float>(i), 0.f, 0.f});
            auto* list = part->AddComponent<ShelvesList>();
            engine::GameObject* stand = world.CreateGameObject("ClientPosition", part->transform());
            // One unit in front of the part; the path benchmark sends its people to this position.
            stand->transform()->SetLocalPosition({0.f, 0.f, -1.f});
            list->ClientPosition = stand->transform();
            engine::GameObject* shelfObject = world.CreateGameObject("Shelf", part->transform());
            auto* shelf = shelfObject->AddComponent<Shelf>();
            list->Shelves.push_back(shelf);
            for (int k = 0; k < 40; ++k) {
                auto* item = world.CreateGameObject("Product", shelfObject->transform())->AddComponent<ShopProduct>();
                item->productData = product;
                shelf->AddProduct(item, false);
            }
            cupboard->ShelvesParts.push_back(list);
        }
        unit->SetActive(true);
        store.cupboards.push_back(cupboard);
    }
    // The world goes first, so that nothing in it still uses the folder when it is deleted. The
    // error_code form keeps a failed delete from throwing out of the destructor.
    ~StoreScene() {
        world.DestroyAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    // Declared before world and so destroyed after it: the products on the shelves point at this
    // object.
    std::unique_ptr<ProductData> own;
    engine::World world;
    bool ok = false;
};

// Shared body of both frame benchmarks, so that they differ only in the number of shoppers.
// Loading, filling and settling all happen before the timed loop.
void Frames(benchmark::State& state, int shoppers) {
    StoreScene scene;
    if (!scene.ok) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    ClientManager& director = *ClientManager::Instance;
    director.maxClients = shoppers;
    // No pause between arrivals, so the store fills as quickly as the manager lets people in.
    director.baseClientsSpawnTime = 0.f;
    director.randomClientsSpawnTime = 0.f;
    // Closed, the store draws no shoppers, and the filling loop below ends at once because 0 is
    // not less than 0.
    if (shoppers == 0) Environment::Instance->Supermarket->opened = false;
    // Fill the store, then let them spread over shelves and the queue.
    for (int i = 0; i < 60 * 40 && static_cast<int>(director.shoppingClients.size()) < shoppers; ++i) scene.world.Step(kFrame);
    // Runs for both variants, so each is measured after the same ten seconds of settling.
    scene.world.StepSeconds(10.f, kFrame);
    for (auto _ : state) scene.world.Step(kFrame);
    // Counted after the last frame; a figure well under the number asked for means the timing was
    // of a thinner crowd.
    state.counters["shoppers"] = static_cast<double>(director.shoppingClients.size());
}

void BM_StoreFrameWithoutShoppers(benchmark::State& state) { Frames(state, 0); }
BENCHMARK(BM_StoreFrameWithoutShoppers)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameWith30Shoppers(benchmark::State& state) { Frames(state, 30); }
BENCHMARK(BM_StoreFrameWith30Shoppers)->Unit(benchmark::kMicrosecond);

void BM_SpawnBurstOf10ShoppersPathQueries(benchmark::State& state) {
    StoreScene scene;
    if (!scene.ok) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    // Closed so that the ten people spawned by hand are not joined by the store's own customers.
    Environment::Instance->Supermarket->opened = false;
    ClientSpawner& spawner = *ClientManager::Instance->ClientSpawner;
    std::vector<WalkingClient*> people;
    // The spawn points are used in turn: with three of them, the fourth person starts at the first
    // point again.
    for (int i = 0; i < 10; ++i) people.push_back(spawner.SpawnPerson(spawner.ClientSpawnPoints[static_cast<size_t>(i) % spawner.ClientSpawnPoints.size()].Get()));
    // One frame lets the new people and their agents set themselves up before they are asked for a
    // path.
    scene.world.Step(kFrame);
    auto parts = Environment::Instance->Supermarket->GetFullCupboardParts();
    // An empty list would also make the modulo in the timed loop divide by zero.
    if (parts.empty()) {
        state.SkipWithError("no stocked shelf part");
        return;
    }
    int started = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < people.size(); ++i) {
            // The world is not stepped here, so nobody walks and each iteration asks for the same
            // routes from the same places.
            started += people[i]->TryMove(parts[i % parts.size()]->ClientPosition->position(), [] {});
            // Drops the path and the arrival check, so the next iteration's TryMove starts afresh
            // instead of meeting a move under way.
            people[i]->agent->ResetPath();
            people[i]->checkDestinationReached = false;
        }
    }
    // Divided by the iterations, so 10 means that every person found a way each time.
    state.counters["started"] = benchmark::Counter(static_cast<double>(started), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpawnBurstOf10ShoppersPathQueries)->Unit(benchmark::kMillisecond);

}  // namespace
