#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Cardbox.h"
#include "game/store/Cupboard.h"
#include "game/store/Environment.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Shelf.h"
#include "game/store/Supermarket.h"
#include "support/DataDirScope.h"

// The whole game scene over a fresh data folder, stepped at 60 fps until the store is rebuilt
// from the save: the packed initial save unless a slot text is given. `files` are put into the
// data folder first (name, bytes), as a last launch would have left them; `loaded` sees the world
// once the scene is loaded, before its first frame.
class StoreScene {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit StoreScene(const std::string& slot = {}, const std::vector<std::pair<std::string, std::string>>& files = {},
                        const std::function<void(engine::World&)>& loaded = {}) {
        for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
        engine::Random::InitState(11);
        GDPRMain::_onFilledConsentsAction = nullptr;
        AnalyticsManager::ResetStatics();
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        if (!slot.empty()) std::ofstream(dir / DataSaver::saveNames[0]) << slot;
        auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        EXPECT_TRUE(result.ok) << result.error;
        if (loaded) loaded(world);
        for (int i = 0; i < 600 && !(GameManager::Instance && GameManager::Instance->IsWorldInitialized()); ++i) Step();
        EXPECT_TRUE(GameManager::Instance && GameManager::Instance->IsWorldInitialized());
    }

    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds, kFrame); }

    DataSaver& saver() { return *DataSaver::Instance; }
    Environment& env() { return *Environment::Instance; }
    Supermarket& market() { return *Environment::Instance->Supermarket; }
    ProductManager& products() { return *ProductManager::Instance; }
    FurnitureManager& furniture() { return *FurnitureManager::Instance; }
    InteractionSystem& hands() { return *InteractionSystem::Instance; }
    ProductData* Product(int id) { return products().GetProductData(id); }
    // The respawned shelf unit with that save id.
    Cupboard* Unit(int id) {
        for (Cupboard* c : market().GetCupboards())
            if (c->furnitureId == id) return c;
        return nullptr;
    }
    Shelf* ShelfOf(int unit, int index) { return Unit(unit)->Shelves()[static_cast<std::size_t>(index)].Get(); }
    // A new full box of the product at the delivery spot.
    Cardbox* Box(int productId, int count = -1) {
        ProductData* p = Product(productId);
        return dynamic_cast<Cardbox*>(env().SpawnCardbox(p->CardboxPrefab(), p, count < 0 ? p->boxNumber : count));
    }
    static std::string Text(const std::string& key) { return LocalizationManager::GetLocalizedString(key); }

    DataDirScope dir;
    engine::World world;
};
