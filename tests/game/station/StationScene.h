#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/station/CisternsManager.h"
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/ClientCarManager.h"
#include "game/station/ClientCarSpawner.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/FuelType.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/StationManager.h"
#include "game/station/TankersManager.h"
#include "game/station/WashingStationsManager.h"
#include "game/store/PaymentObject.h"
#include "game/store/StoreClient.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/ui/ProgressBar.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "support/DataDirScope.h"

// The game's default scene (store, street and station) over a fresh data folder, headless at
// 60 fps, with the consent answers stored so the game starts as on a later launch.
class StationScene {
public:
    static constexpr float kFrame = 1.f / 60.f;

    StationScene() {
        engine::Random::InitState(11);
        GDPRMain::_onFilledConsentsAction = nullptr;
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
    }
    ~StationScene() {
        world.reset();
        GDPRMain::_onFilledConsentsAction = nullptr;
    }

    // A later launch with these PlayerData/Player values (the rest of a save around them).
    static std::string Save(const std::string& playerValues, int storeLevel = 0) {
        return R"({"PlayerData": {"Player": {"Dollars": 500.0, "Premium": 10, "Checkouts": 0, "GameRuns": 1, "DayTime": 30000.0, "DayNumber": 1, "StoreLevel": )" +
               std::to_string(storeLevel) +
               (playerValues.empty() ? std::string() : ", " + playerValues) +
               R"(}}, "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
                  "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
    }
    void WriteSlot(int slot, const std::string& text) {
        std::ofstream(dir / DataSaver::saveNames[static_cast<std::size_t>(slot)]) << text;
    }
    // The newest slot file as written.
    std::string NewestSlotText() const {
        const int index = DataSaver::GetLastSaveIndex();
        std::ifstream in(dir / DataSaver::saveNames[static_cast<std::size_t>(index < 0 ? 0 : index)]);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Loads the scene; with `start` the first frames run until the station has started up.
    void Launch(bool start = true) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Localization::Reset();
        engine::Localization::Initialize();
        auto r = engine::SceneLoader::Load(*world, "Scenes/Main.scene.json");
        ASSERT_TRUE(r.ok) << r.error;
        if (start) {
            Step(3);
            ASSERT_TRUE(StationManager::Instance && StationManager::Instance->IsStationInitialized());
        }
    }
    // A new run over the same data folder: what the player finds after quitting.
    void Relaunch() { Launch(true); }

    void Step(int frames = 1) { world->StepFrames(frames, kFrame); }
    void StepSeconds(float seconds) { world->StepSeconds(seconds, kFrame); }
    // Steps until the condition holds or the time runs out; returns whether it held.
    template <class F>
    bool StepUntil(F&& condition, float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // The cash a driver holds out for a payment on the spot, once it shows; nullptr when it does
    // not within `seconds`.
    PaymentObject* HeldOutCash(StoreClient& driver, float seconds) {
        PaymentObject* cash = nullptr;
        StepUntil(
            [&] {
                for (engine::Transform* child : driver.MoneyPos->children())
                    if ((cash = child->gameObject()->GetComponent<PaymentObject>())) return true;
                return false;
            },
            seconds);
        return cash;
    }
    // Where the player stands to tap the cash: 1.1 m in front of it, away from the driver.
    static glm::vec3 SpotBeforeCash(const PaymentObject& cash, const StoreClient& driver) {
        const glm::vec3 c = cash.transform()->position();
        const glm::vec3 d = driver.transform()->position();
        const glm::vec3 front = glm::normalize(glm::vec3(c.x - d.x, 0.f, c.z - d.z) + glm::vec3(0.001f, 0.f, 0.f));
        return glm::vec3(c.x, 0.05f, c.z) + front * 1.1f;
    }

    DataSaver& saver() { return *DataSaver::Instance; }
    FuelSupplyManager& supply() { return *FuelSupplyManager::Instance; }
    CisternsManager& cisterns() { return *CisternsManager::Instance; }
    GasPumpsManager& pumps() { return *GasPumpsManager::Instance; }
    FuelOrdersManager& fuelOrders() { return *FuelOrdersManager::Instance; }
    CleaningFluidOrdersManager& fluidOrders() { return *CleaningFluidOrdersManager::Instance; }
    TankersManager& trucks() { return *TankersManager::Instance; }
    ClientCarManager& cars() { return *ClientCarManager::Instance; }
    WashingStationsManager& wash() { return *WashingStationsManager::Instance; }

    FuelType* Petrol() { return supply().FuelTypes.at(0); }
    FuelType* Diesel() { return supply().FuelTypes.at(1); }
    FuelCistern* CisternOf(FuelType* f) { return cisterns().FindCisternWithFuelType(f); }
    // A pump by its object's name ("Pump P0"), shown or hidden.
    GasPump* Pump(const std::string& name) {
        for (const auto& ref : pumps().gasPumps)
            if (ref && ref->gameObject()->name() == name) return ref.Get();
        return nullptr;
    }

    DataDirScope dir;
    std::unique_ptr<engine::World> world;
};
