#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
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
#include "game/store/StorageType.h"
#include "game/store/ClientModel.h"
#include "game/core/LocalizationManager.h"
#include "game/store/Supermarket.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientSpawner.h"
#include "game/store/StoreClient.h"
#include "game/store/WalkingClient.h"
#include "game/ui/BaseUIScreen.h"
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
        for (Checkout* c : store().GetCheckouts()) return c;
        return nullptr;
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
    // A first launch also shows the welcome screen over the store: the player confirms it first,
    // or its button would take the taps meant for the world behind it.
    bool Started() {
        if (!StepUntil([&] { return game().IsWorldInitialized(); }, 5.f)) return false;
        Step();
        if (ui().WelcomeScreen && ui().WelcomeScreen->IsVisible()) {
            game().CofirmWelcomeMessage();
            StepSeconds(0.5f);
        }
        return true;
    }
    // A kind of product customers buy at its unit price (market 2.00, accepted below 4.00).
    ProductData* Product(int id, float unitPrice) {
        auto p = std::make_unique<ProductData>();
        p->productId = id;
        p->unitPrice = unitPrice;
        p->marketPrice = 2.f;
        p->affordableFactor = 2.f;
        products.push_back(std::move(p));
        return products.back().get();
    }
    // A shelf unit made the way the furniture templates are: parts, each with a standing point in
    // front and one shelf holding `count` products of `product`, registered with the store.
    Cupboard* ShelfUnit(glm::vec3 at, ProductData* product, int count, int parts = 2) {
        engine::GameObject* unit = world.CreateGameObject("Test Shelf Unit");
        unit->SetActive(false);
        unit->transform()->SetPosition(at);
        auto* cupboard = unit->AddComponent<Cupboard>();
        for (int i = 0; i < parts; ++i) {
            engine::GameObject* part = world.CreateGameObject("Part", unit->transform());
            part->transform()->SetLocalPosition({1.2f * static_cast<float>(i), 0.f, 0.f});
            auto* list = part->AddComponent<ShelvesList>();
            engine::GameObject* stand = world.CreateGameObject("ClientPosition", part->transform());
            stand->transform()->SetLocalPosition({0.f, 0.f, -1.0f});
            list->ClientPosition = stand->transform();
            engine::GameObject* shelfObject = world.CreateGameObject("Shelf", part->transform());
            shelfObject->transform()->SetLocalPosition({0.f, 1.f, 0.f});
            auto* shelf = shelfObject->AddComponent<Shelf>();
            list->Shelves.push_back(shelf);
            for (int k = 0; k < count; ++k) {
                engine::GameObject* g = world.CreateGameObject("Product", shelfObject->transform());
                g->SetLayer(6);
                g->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.2f, 0.1f});
                auto* item = g->AddComponent<ShopProduct>();
                item->canInteractWithoutAim = true;
                item->productData = product;
                shelf->AddProduct(item, false);
            }
            cupboard->ShelvesParts.push_back(list);
        }
        unit->SetActive(true);
        store().cupboards.push_back(cupboard);
        return cupboard;
    }
    // Takes every product off the store's shelves.
    void Empty() {
        for (Cupboard* unit : store().GetCupboards())
            for (const auto& shelf : unit->Shelves())
                while (shelf && shelf->HasProducts())
                    if (ShopProduct* p = shelf->RemoveLastProduct()) engine::Destroy(p->gameObject());
    }
    // Fills every empty shelf of the store's units with `count` of the product; a store without
    // units gets two made here.
    void Stock(ProductData* product, int count) {
        if (store().GetCupboards().empty()) {
            ShelfUnit({-8.5f, 0.f, 5.f}, product, count);
            ShelfUnit({-4.f, 0.f, 5.f}, product, count);
            return;
        }
        for (Cupboard* unit : store().GetCupboards()) {
            const auto& shelves = unit->Shelves();
            for (size_t i = 0; i < shelves.size(); ++i)
                if (shelves[i] && !shelves[i]->HasProducts()) unit->SpawnOnShelv(product, static_cast<int>(i), count);
        }
    }
    // A catalogue product at a price customers accept.
    ProductData* AnyProduct() {
        for (ProductData* p : ProductManager::Instance->LoadAllProducts())
            if (p->storageType == StorageType::Shelf && p->HasAvailablePrice()) return p;
        return Product(901, 1.5f);
    }
    int Shoppers() { return static_cast<int>(director().shoppingClients.size()); }

    std::string ReadSlot(int slot) const {
        if (DataSaver::Instance) DataSaver::Instance->WaitForWrites();  // saves go to disk on their own thread
        std::ifstream in(dir.path() / DataSaver::saveNames[static_cast<std::size_t>(slot)]);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    DataDirScope dir;
    std::vector<std::unique_ptr<ProductData>> products;
    engine::World world;
    PointerDriver pointer{world};
    bool loaded = false;
};
