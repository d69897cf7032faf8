#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/core/GameTimeManager.h"
#include "game/store/Checkout.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Shelf.h"
#include "game/store/ShelvesList.h"
#include "game/store/ShopProduct.h"
#include "game/store/ClientModel.h"
#include "game/core/LocalizationManager.h"
#include "game/store/Supermarket.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientSpawner.h"
#include "game/store/StoreClient.h"
#include "game/store/WalkingClient.h"
#include "game/ui/MainUIManager.h"
#include "support/DataDirScope.h"
#include "support/PointerDriver.h"

// The whole game as the program runs it: the default scene over a fresh data folder, consent
// already given, stepped at 60 fps.
class StoreWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit StoreWorld(std::uint32_t seed = 11) {
        engine::Random::InitState(seed);
        engine::Screen::SetSize(1280, 720);
        GDPRMain::_onFilledConsentsAction = nullptr;
        AnalyticsManager::ResetStatics();
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        EXPECT_TRUE(result.ok) << result.error;
        loaded = result.ok;
    }

    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds, kFrame); }
    // Steps until the condition holds; false when it still does not after `seconds`.
    template <class F>
    bool StepUntil(F&& done, float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    Checkout* Till() {
        engine::GameObject* g = engine::GameObject::Find("Customers/CheckoutsParent/Till 1");
        return g ? g->GetComponent<Checkout>() : nullptr;
    }
    ClientManager& director() { return *ClientManager::Instance; }
    DataSaver& saver() { return *DataSaver::Instance; }
    GameManager& game() { return *GameManager::Instance; }
    MainUIManager& ui() { return *GameManager::Instance->mainUIManager; }

    // A shopper made by the director's spawner, standing at `at`.
    StoreClient* Shopper(glm::vec3 at) {
        engine::GameObject* spot = world.CreateGameObject("Spot");
        spot->transform()->SetPosition(at);
        WalkingClient* walker = director().ClientSpawner->SpawnPerson(spot->transform());
        engine::Destroy(spot);
        return walker ? walker->GetComponent<StoreClient>() : nullptr;
    }

    Supermarket& store() { return *Environment::Instance->Supermarket; }
    GameTimeManager& clock() { return *GameTimeManager::Instance; }
    // The world is the player's once the save has rebuilt it.
    bool Started() { return StepUntil([&] { return game().IsWorldInitialized(); }, 5.f); }
    // Every shelf of every unit in the store filled with `count` of the product (empty shelves
    // only), so that shoppers find something everywhere.
    void Stock(ProductData* product, int count) {
        for (Cupboard* unit : store().GetCupboards()) {
            const auto& shelves = unit->Shelves();
            for (size_t i = 0; i < shelves.size(); ++i)
                if (shelves[i] && !shelves[i]->HasProducts()) unit->AddProducts(product->productId, count, static_cast<int>(i));
        }
    }
    ProductData* AnyProduct() {
        auto all = ProductManager::Instance->LoadAllProducts();
        return all.empty() ? nullptr : all.front();
    }
    int Shoppers() { return static_cast<int>(director().shoppingClients.size()); }

    std::string ReadSlot(int slot) const {
        std::ifstream in(dir.path() / DataSaver::saveNames[static_cast<std::size_t>(slot)]);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    DataDirScope dir;
    engine::World world;
    PointerDriver pointer{world};
    bool loaded = false;
};
