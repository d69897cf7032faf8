#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "GameProgram.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/sdk/DesktopAdsSdk.h"
#include "engine/sdk/DesktopPurchaseSdk.h"
#include "engine/sdk/DesktopReviewSdk.h"
#include "engine/sdk/ServicesSystem.h"
#include "engine/window/Window.h"
#include "game/monetisation/consent/GameSettings.h"

namespace {
constexpr int kScreenshotFrame = 90;
}

// The window loop, loaded by GameProgram::Run only when the program opens a window.
extern "C" int supermarket_run_window(GameProgram& program) {
    const ProgramOptions& options = program.options();
    engine::Window window;
    std::string error;
    engine::Window::Options windowOptions;
    // The window is titled with the game's name.
    if (auto* settings = engine::AssetDatabase::Load<GameSettings>("Settings/game.json"); settings && !settings->GameName.empty())
        windowOptions.title = settings->GameName;
    if (!window.Open(windowOptions, error)) {
        std::fprintf(stderr, "supermarket: %s; running headless\n", error.c_str());
        return program.RunHeadless();
    }
    // The window plays sound on the sound card; headless runs keep the silent, recording backend.
    engine::Audio::SetBackend(std::make_unique<engine::SdlAudioBackend>());
    engine::World world;
    // In a window an advert waits for the player to close it.
    if (auto* ads = world.GetSystem<engine::AdsSystem>().Desktop()) ads->GetSettings().interactive = true;
    // So does a test-store purchase or the review prompt: the player answers their dialog.
    auto& services = world.GetSystem<engine::ServicesSystem>();
    if (auto* store = services.DesktopPurchases()) store->GetSettings().interactive = true;
    if (auto* review = services.DesktopReview()) review->interactive = true;
    if (!program.StartScene(world)) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (!engine::Application::IsQuitting()) {
        if (!window.PumpEvents(world)) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A screenshot run steps evenly so the picture does not depend on the machine's speed.
        if (!options.screenshot.empty()) dt = 1.f / 60.f;
        world.Step(std::min(dt, 0.1f));
        window.Draw(world);
        ++frames;
        if (!options.screenshot.empty() && frames == kScreenshotFrame) {
            window.SaveScreenshot(options.screenshot);
            break;
        }
        window.Present();
        if (options.seconds && engine::Time::timeAsDouble >= *options.seconds) break;
        int target = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
        auto frameEnd = last + std::chrono::microseconds(1000000 / target);
        std::this_thread::sleep_until(frameEnd);
    }
    engine::Application::Shutdown(world);
    world.Step(0.f);
    return 0;
}
