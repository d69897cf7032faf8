#include "GameProgram.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/sdk/DesktopPurchaseSdk.h"
#include "engine/sdk/DesktopReviewSdk.h"
#include "engine/sdk/ServicesSystem.h"
#include "engine/sdk/DesktopAdsSdk.h"
#include "engine/storage/Storage.h"
#include "engine/window/Window.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/monetisation/consent/GameSettings.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
constexpr float kHeadlessFrame = 1.f / 60.f;
constexpr int kScreenshotFrame = 90;
}

int GameProgram::Run() {
    if (!options_.dataDir.empty()) engine::Storage::SetPersistentDataPath(options_.dataDir);
    // An unattended run answers the consent screen through its own buttons when it shows.
    ConsentAutoAnswer::SetFromOption(options_.consent);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (options_.headless || !hasDisplay) return RunHeadless();
    return RunWindow();
}

bool GameProgram::StartScene(engine::World& world) {
    engine::Random::InitState(options_.seed);
    engine::Time::timeScale = options_.timeScale;
    std::string layersError;
    if (!engine::LayerSettings::Load(layersError)) {
        std::fprintf(stderr, "supermarket: %s\n", layersError.c_str());
        return false;
    }
    auto result = engine::SceneLoader::Load(world, options_.scene);
    if (!result.ok) std::fprintf(stderr, "supermarket: %s\n", result.error.c_str());
    return result.ok;
}

int GameProgram::RunHeadless() {
    engine::Application::isBatchMode = true;
    engine::World world;
    if (!StartScene(world)) return 1;
    engine::Log::Info("Headless run of " + options_.scene + " in " + engine::Storage::PersistentDataPath());
    // Without --seconds a headless run is a short look at the scene.
    double seconds = options_.seconds.value_or(30.0);
    while (!engine::Application::IsQuitting() && engine::Time::timeAsDouble < seconds) world.Step(kHeadlessFrame);
    engine::Application::Shutdown(world);
    world.Step(0.f);
    return 0;
}

int GameProgram::RunWindow() {
    engine::Window window;
    std::string error;
    engine::Window::Options windowOptions;
    // The window is titled with the game's name.
    if (auto* settings = engine::AssetDatabase::Load<GameSettings>("Settings/game.json"); settings && !settings->GameName.empty())
        windowOptions.title = settings->GameName;
    if (!window.Open(windowOptions, error)) {
        std::fprintf(stderr, "supermarket: %s; running headless\n", error.c_str());
        return RunHeadless();
    }
    // The window plays sound on the sound card; headless runs keep the silent, recording backend.
    engine::Audio::UseSdlBackend();
    engine::World world;
    // In a window an advert waits for the player to close it.
    if (auto* ads = world.GetSystem<engine::AdsSystem>().Desktop()) ads->GetSettings().interactive = true;
    // So does a test-store purchase or the review prompt: the player answers their dialog.
    auto& services = world.GetSystem<engine::ServicesSystem>();
    if (auto* store = services.DesktopPurchases()) store->GetSettings().interactive = true;
    if (auto* review = services.DesktopReview()) review->interactive = true;
    if (!StartScene(world)) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (!engine::Application::IsQuitting()) {
        if (!window.PumpEvents(world)) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A screenshot run steps evenly so the picture does not depend on the machine's speed.
        if (!options_.screenshot.empty()) dt = 1.f / 60.f;
        world.Step(std::min(dt, 0.1f));
        window.Draw(world);
        ++frames;
        if (!options_.screenshot.empty() && frames == kScreenshotFrame) {
            window.SaveScreenshot(options_.screenshot);
            break;
        }
        window.Present();
        if (options_.seconds && engine::Time::timeAsDouble >= *options_.seconds) break;
        int target = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
        auto frameEnd = last + std::chrono::microseconds(1000000 / target);
        std::this_thread::sleep_until(frameEnd);
    }
    engine::Application::Shutdown(world);
    world.Step(0.f);
    return 0;
}
