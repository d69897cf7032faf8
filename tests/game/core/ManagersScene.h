#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameTimeManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/CurrencyCounters.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/StoreLevelView.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "support/DataDirScope.h"
#include "support/RecordingServices.h"

// The game core's managers as the game has them: the real scene file (with the stand-ins of the
// subsystems not built yet) loaded into a fresh world over a fresh data folder, stepped at 60 fps.
class ManagersScene {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // With `consentAtStart` on, the consent answers are stored before the run, so the consent module
    // reports at its start as on a later launch. With it off the consent module's object is
    // switched off before it starts, so the test reports consent itself (Consent()) at the moment
    // it wants.
    explicit ManagersScene(bool load = true, bool consentAtStart = true, std::string path = "Scenes/Managers.scene.json")
        : scenePath(std::move(path)), consentAtStart_(consentAtStart) {
        engine::Random::InitState(7);
        GDPRMain::_onFilledConsentsAction = nullptr;
        AnalyticsManager::ResetStatics();
        if (load) Load();
    }

    void Load() {
        if (consentAtStart_) {
            engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
            engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
            engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        }
        auto result = engine::SceneLoader::Load(world, scenePath);
        ASSERT_TRUE(result.ok) << result.error;
        if (!consentAtStart_) engine::GameObject::Find("GDPR")->SetActive(false);
        // The tutorial lives with the store it points at (the main scene); the managers alone get
        // a tutorial without steps, so the game core's calls into it are seen.
        if (!TutorialManager::Instance) engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    }

    // A stored slot file written before the run.
    void WriteSlot(int slot, const std::string& text) {
        std::ofstream(dir / DataSaver::saveNames[static_cast<std::size_t>(slot)]) << text;
    }
    std::string ReadSlot(int slot) const {
        if (DataSaver::Instance) DataSaver::Instance->WaitForWrites();  // saves go to disk on their own thread
        std::ifstream in(dir / DataSaver::saveNames[static_cast<std::size_t>(slot)]);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
    void StepSeconds(float seconds) { world.StepSeconds(seconds, kFrame); }
    void Consent() {
        auto callback = GDPRMain::_onFilledConsentsAction;
        GDPRMain::_onFilledConsentsAction = nullptr;
        if (callback) callback();
    }

    // The day of the last day-start report that reached analytics, or -1.
    int LastReportedDay() const { return services.analytics->LastNumbered("DAY_"); }

    DataSaver& saver() { return *DataSaver::Instance; }
    GameManager& game() { return *GameManager::Instance; }
    GameTimeManager& clock() { return *GameTimeManager::Instance; }
    MainUIManager& ui() { return *GameManager::Instance->mainUIManager; }
    // The name of the main screen the hub shows, or "" when none.
    std::string CurrentScreenName() {
        BaseUIScreen* s = ui().CurrentScreen.Get();
        return s ? s->gameObject()->name() : std::string();
    }

    // The managers file alone, or the whole game (Scenes/Main.scene.json) for tests of the store.
    std::string scenePath;
    DataDirScope dir;
    engine::World world;
    testsupport::RecordingServices services{world};

private:
    bool consentAtStart_ = true;
};

// A save file with the given PlayerData/Player values and the tables every save holds. The values
// a slot must hold to be loaded are added as 0 where the test does not give them.
inline std::string SaveText(const std::string& givenValues) {
    std::string playerValues = givenValues;
    for (const char* required : {"Dollars", "Premium", "Checkouts", "StoreLevel", "DayNumber"})
        if (playerValues.find("\"" + std::string(required) + "\"") == std::string::npos)
            playerValues += std::string(playerValues.empty() ? "" : ", ") + "\"" + required + "\": 0";
    return R"({"PlayerData": {"Player": {)" + playerValues +
           R"(}}, "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
              "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
}
