#include "GameProgram.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Storage.h"

namespace {
constexpr float kHeadlessFrame = 1.f / 60.f;
}

int GameProgram::Run() {
    if (!options_.dataDir.empty()) engine::Storage::SetPersistentDataPath(options_.dataDir);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (options_.headless || !hasDisplay) return RunHeadless();
    return RunWindow();
}

int GameProgram::RunHeadless() {
    engine::Application::isBatchMode = true;
    engine::World world;
    engine::Random::InitState(options_.seed);
    engine::Time::timeScale = options_.timeScale;
    auto result = engine::SceneLoader::Load(world, options_.scene);
    if (!result.ok) {
        std::fprintf(stderr, "supermarket: %s\n", result.error.c_str());
        return 1;
    }
    engine::Log::Info("Headless run of " + options_.scene + " in " + engine::Storage::PersistentDataPath());
    // Without --seconds a headless run is a short look at the scene.
    double seconds = options_.seconds.value_or(30.0);
    while (!engine::Application::IsQuitting() && engine::Time::timeAsDouble < seconds) world.Step(kHeadlessFrame);
    engine::Application::Shutdown(world);
    world.Step(0.f);
    return 0;
}

int GameProgram::RunWindow() {
    // The window program arrives with the renderer; until then a display runs the headless loop.
    return RunHeadless();
}
