/*
 * Plays the full main scene over a save written by the test and checks the settings screen from
 * both ends. Stored values must reach the controls, the sound engine and the player's input at
 * load, and taps on the controls must change the running game at once. Other tests follow the
 * confirm button to the save files, the tap counter on the title and the language buttons. Taps go
 * through the pointer driver, and results are read from the game's singletons.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/views/ViewToggle.h"
#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/player/PlayerInputSystem.h"
#include "game/ui/LanguageSelect.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/SettingsScreen.h"
#include "support/DataDirScope.h"
#include "support/PointerDriver.h"
#include "support/RecordingServices.h"

namespace {

// The whole game (Main scene) over a save whose settings record the test chooses, with the
// settings screen open.
class SettingsFixture {
public:
    // The argument is pasted into the JSON as it is, so it must be a comma-separated list of
    // quoted keys and values without braces. An empty string leaves the settings record out of the
    // save altogether.
    explicit SettingsFixture(const std::string& settings = "") {
        engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
        engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
        engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
        // The stream is a temporary that closes at the end of this statement, so the save is
        // complete on disk before the scene loads.
        std::ofstream(dir.path() / DataSaver::saveNames[0])
            << R"({"PlayerData": {"Player": {"Dollars": 100, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 0, "GameRuns": 1)"
            << (settings.empty() ? "" : R"(, "Settings": {"$type": "SettingsRecord", )" + settings + "}")
            << R"(}}, "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
                  "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
        auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        EXPECT_TRUE(result.ok) << result.error;
        pointer.StepSeconds(1.f);
    }
    SettingsScreen& screen() { return *GameManager::Instance->mainUIManager->SettingsScreen; }
    // Loading does not open the screen, so tests that tap its controls call this first. The half
    // second gives the screen time to appear.
    void Open() {
        GameManager::Instance->mainUIManager->ShowSettings();
        pointer.StepSeconds(0.5f);
    }
    DataSaver& saver() { return *DataSaver::Instance; }

    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the world and outlives it, as the world does the services and the pointer.
    DataDirScope dir;
    engine::World world;
    testsupport::RecordingServices services{world};
    PointerDriver pointer{world};
};

TEST(SettingsScreenTest, TheStoredSensitivityIsCorrectedAndTheLookSpeedFollowsTheSlider) {
    struct Case {
        float stored;
        float applied;
    };
    // The two ends are corrected differently. A value that is too low, 0.2, falls back to 1.0 and
    // not to the lower limit, while 9 is cut to 3. Both 0.3 and 1.7 are kept as stored.
    const Case cases[] = {{0.2f, 1.0f}, {0.3f, 0.3f}, {1.7f, 1.7f}, {9.f, 3.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsFixture game(R"("MusicOff": false, "SfxOff": false, "DoubleJoystick": false, "LowerResolution": false, "RotationSensitivity": )" +
                             std::to_string(c.stored));
        EXPECT_FLOAT_EQ(game.screen().SensitivitySlider->value(), c.applied);
        ASSERT_NE(PlayerInputSystem::Instance.Get(), nullptr);
        EXPECT_FLOAT_EQ(PlayerInputSystem::Instance->InnerRotationFactor(), c.applied);
        // The saver holds the corrected value too, so the slider, the look speed and the data
        // agree.
        EXPECT_FLOAT_EQ(game.saver().GetRotationSensitivity(), c.applied);
    }
}

TEST(SettingsScreenTest, StoredSwitchesShowOnTheTogglesAndApplyAtLoad) {
    SettingsFixture game(R"("MusicOff": true, "SfxOff": false, "DoubleJoystick": true, "LowerResolution": false, "RotationSensitivity": 1.0)");
    // The sound flags are stored as "off" switches, so a stored true shows as a toggle that is not
    // on. The joystick flag is not inverted.
    EXPECT_FALSE(game.screen().MusicToggle->isOn());
    EXPECT_TRUE(game.screen().SfxToggle->isOn());
    EXPECT_TRUE(game.screen().DualJoystickToggle->isOn());
    EXPECT_FALSE(SoundEngine::Instance->GetMusic());
    EXPECT_FALSE(PlayerInputSystem::Instance->IsAlternativeRotationControllerEnabled) << "two joysticks: the stick look";
}

TEST(SettingsScreenTest, EachToggleTappedAppliesAtOnceAndReachesTheFileOnlyOnConfirm) {
    SettingsFixture game;
    game.Open();
    ASSERT_TRUE(game.screen().MusicToggle->isOn());
    game.pointer.Tap(game.screen().MusicToggle->gameObject());
    EXPECT_FALSE(game.screen().MusicToggle->isOn());
    EXPECT_FALSE(SoundEngine::Instance->GetMusic()) << "music stops at once";
    EXPECT_TRUE(game.saver().HasMusicOff());
    auto slotText = [&] {
        game.saver().WaitForWrites();  // saves reach the disk on their own thread
        std::ifstream in(game.dir.path() / DataSaver::saveNames[0]);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string all((std::istreambuf_iterator<char>(in)), {});
        // The other three slots are appended, so the search works whichever slot a save went to. A
        // slot without a file adds nothing.
        for (int i = 1; i < 4; ++i) {
            std::ifstream more(game.dir.path() / DataSaver::saveNames[static_cast<std::size_t>(i)]);
            all += std::string((std::istreambuf_iterator<char>(more)), {});
        }
        return all;
    };
    // The saver already reports music off, yet no slot contains it: the tap changed only the data
    // in memory.
    EXPECT_EQ(slotText().find("\"MusicOff\": true"), std::string::npos);

    game.pointer.Tap(game.screen().DualJoystickToggle->gameObject());
    EXPECT_TRUE(game.saver().HasDoubleJoystick());
    EXPECT_FALSE(PlayerInputSystem::Instance->IsAlternativeRotationControllerEnabled);
    // A second tap reverses the first, which shows that the toggle works in both directions.
    game.pointer.Tap(game.screen().DualJoystickToggle->gameObject());
    EXPECT_TRUE(PlayerInputSystem::Instance->IsAlternativeRotationControllerEnabled);

    game.pointer.Tap(engine::GameObject::Find("SettingsConfirm"));
    game.pointer.StepSeconds(0.5f);
    engine::Application::Shutdown(game.world);
    const std::string text = slotText();
    // Accepts the pair with or without a space after the colon, so the check does not depend on
    // how the JSON is laid out.
    EXPECT_TRUE(text.find("\"MusicOff\": true") != std::string::npos || text.find("\"MusicOff\":true") != std::string::npos);
}

TEST(SettingsScreenTest, EveryFifthTapOnTheTitleRaisesTheStoreLevel) {
    SettingsFixture game;
    game.Open();
    auto* title = engine::GameObject::Find("SettingsTitle");
    ASSERT_NE(title, nullptr);
    const int level = game.saver().GetStoreLevel();
    // Four taps must change nothing and the fifth adds one level. The next five add just one more,
    // so the count starts again after each raise.
    for (int i = 0; i < 4; ++i) game.pointer.Tap(title);
    EXPECT_EQ(game.saver().GetStoreLevel(), level);
    game.pointer.Tap(title);
    EXPECT_EQ(game.saver().GetStoreLevel(), level + 1);
    for (int i = 0; i < 5; ++i) game.pointer.Tap(title);
    EXPECT_EQ(game.saver().GetStoreLevel(), level + 2);
}

TEST(SettingsScreenTest, TheLanguageButtonsStepThroughTheLanguagesAndRelabelTheScreen) {
    SettingsFixture game;
    game.Open();
    auto* select = engine::GameObject::Find("LanguageRow")->GetComponent<LanguageSelect>();
    ASSERT_TRUE(select->inited);
    const auto locales = engine::Localization::AvailableLocales();
    // With a single language, next would land on the same one and the checks for a change would
    // fail.
    ASSERT_GE(locales.size(), 2u);
    const std::string first = engine::Localization::SelectedLocale();
    auto* label = engine::GameObject::Find("MusicLabel")->GetComponent<engine::Text>();
    const std::string before = label->text();
    game.pointer.Tap(engine::GameObject::Find("LanguageNext"));
    EXPECT_NE(engine::Localization::SelectedLocale(), first);
    EXPECT_NE(label->text(), before) << "visible texts follow the language";
    // One tap was already made, so size minus one more gives a full circle: with three languages,
    // 1 + 2 taps lead back to the start.
    for (std::size_t i = 1; i < locales.size(); ++i) game.pointer.Tap(engine::GameObject::Find("LanguageNext"));
    EXPECT_EQ(engine::Localization::SelectedLocale(), first) << "next from the last wraps to the first";
    // Going back from the starting language reaches the end of the list only if the start is its
    // first entry, so the test relies on that.
    game.pointer.Tap(engine::GameObject::Find("LanguagePrev"));
    EXPECT_EQ(engine::Localization::SelectedLocale(), locales.back()) << "previous from the first wraps to the last";
    // The selected language is static and outlives this game, so it is put back for the tests that
    // follow.
    engine::Localization::SetSelectedLocale(first);
}

}  // namespace
