/*
 * Checks the places where the game meets the screen, the keyboard, the pointer and the quality
 * settings. Each test sets the device state first, then runs a frame where the code under test
 * works per frame, and reads the result from the engine object it should have changed. Screen size
 * and time scale outlive a test's world, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiImage.h"
#include "game/core/ManagersScene.h"
#include "game/core/QualityManager.h"
#include "game/core/Utils.h"

namespace {

// Holds a screen size for one test case and returns to 1280x720, also when the case leaves early.
struct ScreenScope {
    ScreenScope(int w, int h) { engine::Screen::SetSize(w, h); }
    ~ScreenScope() { engine::Screen::SetSize(1280, 720); }
};

TEST(GameManagerView, ScreensUpTo17By9GetTheWideFieldOfView) {
    struct Case {
        int width, height;
        float fov;
    };
    // 2040 / 1080 is exactly 17 / 9, so the limit itself still counts as wide; 2400 / 1080 is
    // about 2.22 and lies past it. Both cameras start at 50, so 80 shows they were changed and 50
    // that they were left alone.
    for (Case c : {Case{1920, 1080, 80.f}, Case{2040, 1080, 80.f}, Case{2400, 1080, 50.f}}) {
        ScreenScope screen(c.width, c.height);
        ManagersScene scene;
        auto* rig = engine::GameObject::Create("Rig");
        auto* look = rig->AddComponent<engine::VirtualCamera>();
        look->lens().fieldOfView = 50.f;
        auto* tool = engine::GameObject::Create("Tool camera")->AddComponent<engine::Camera>();
        tool->SetFieldOfView(50.f);
        // The cameras must be handed over before the first step, since the field of view is
        // applied during it.
        scene.game().VirtualCams = {look};
        scene.game().toolCam = tool;
        scene.Step();
        EXPECT_EQ(look->lens().fieldOfView, c.fov) << c.width;
        EXPECT_EQ(tool->fieldOfView(), c.fov) << c.width;
    }
}

TEST(GameTimeManagerKeys, NumberKeysSetTheTimeScale) {
    ManagersScene scene;
    scene.Step();
    auto& keyboard = scene.world.GetSystem<engine::InputSystem>().keyboard();
    // The scale is read a frame after the key is released, so it has to last beyond the press. Key
    // 1 comes last and leaves the global time scale at 1 for later tests.
    for (auto [key, scale] : {std::pair{engine::Key::Digit3, 3.f}, {engine::Key::Digit2, 2.f}, {engine::Key::Digit1, 1.f}}) {
        keyboard.Press(key);
        scene.Step();
        keyboard.Release(key);
        scene.Step();
        EXPECT_EQ(engine::Time::timeScale, scale);
    }
}

TEST(UtilsPointer, OnlyElementsOffLayer13BlockTapsOnTheWorld) {
    engine::World world;
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto element = [&](const char* name, int layer) {
        auto* go = engine::GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({100, 100});
        go->AddComponent<engine::UiImage>();
        go->SetLayer(layer);
        return go;
    };
    auto* hint = element("Hint", 13);
    // The middle of a 1280x720 screen, where both elements are expected to lie under the pointer.
    world.GetSystem<engine::InputSystem>().mouse().SetPosition({640, 360});
    world.Step(1.f / 60.f);
    EXPECT_FALSE(Utils::IsInputOverUI());
    auto* button = element("Button", 5);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(Utils::IsInputOverUI());
    button->SetActive(false);
    hint->SetActive(false);
    world.Step(1.f / 60.f);
    EXPECT_FALSE(Utils::IsInputOverUI());
}

TEST(QualityManagerTest, LowerResolutionPicksLevelZero) {
    ManagersScene scene;
    engine::LogCapture log;
    QualityManager::Instance->SetLowerResolution(true);
    EXPECT_TRUE(log.Contains("Setting lower resolution True"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    QualityManager::Instance->SetLowerResolution(false);
    EXPECT_TRUE(log.Contains("Setting lower resolution False"));
    // With a single quality level there is no level 1 to return to, so only the log line is
    // checked then.
    if (engine::QualitySettings::count() > 1) {
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    }
}

}  // namespace
