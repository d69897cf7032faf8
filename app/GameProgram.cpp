#include "GameProgram.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Storage.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"
#include "game/monetisation/consent/GDPRMain.h"


namespace {
constexpr float kHeadlessFrame = 1.f / 60.f;

}  // namespace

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
    // A returning player's stored consent completes the consent screen in the first frame, and
    // that starts the services library, whose configuration download is the run's first request:
    // the network library it needs opens while the scene loads instead of in that frame.
    if (GDPRMain::AreConsentsStoredQuietly()) engine::HttpClient::OpenLibraryAhead();
    engine::Random::InitState(options_.seed);
    engine::Time::timeScale = options_.timeScale;
    std::string layersError;
    if (!engine::LayerSettings::Load(layersError)) {
        engine::Log::Flush();
        std::fprintf(stderr, "supermarket: %s\n", layersError.c_str());
        return false;
    }
    auto result = engine::SceneLoader::Load(world, options_.scene);
    if (!result.ok) {
        engine::Log::Flush();
        std::fprintf(stderr, "supermarket: %s\n", result.error.c_str());
    }
    return result.ok;
}

int GameProgram::RunHeadless() {
    engine::Application::isBatchMode = true;
    // The program's own headless run writes its log lines together rather than one system call
    // each (about fifty at a start); the lines and their order stay.
    if (endProcessOnQuit_) engine::Log::SetConsoleBuffered(true);
    engine::World world;
    if (!StartScene(world)) return 1;
    engine::Log::Info("Headless run of " + options_.scene + " in " + engine::Storage::PersistentDataPath());
    // Without --seconds a headless run is a short look at the scene.
    double seconds = options_.seconds.value_or(30.0);
    // What a frame logged is out by its end, so a long run's log keeps up with it.
    while (!engine::Application::IsQuitting() && engine::Time::timeAsDouble < seconds) {
        world.Step(kHeadlessFrame);
        engine::Log::Flush();
    }
    engine::Application::Shutdown(world);
    world.Step(0.f);
    return FinishQuit(0);
}

int GameProgram::FinishQuit(int code) {
    if (!endProcessOnQuit_) return code;
    // What the world's teardown would still write: the saver's queued saves and its last-slot
    // preference (its own teardown waits for exactly these).
    if (DataSaver* saver = DataSaver::Instance) saver->WaitUntilOnDisk();
    engine::Log::Flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

std::vector<std::string> GameProgram::WindowModuleCandidates() {
    std::vector<std::string> out;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back((self.parent_path() / "supermarket_window.so").string());
#ifdef SUPERMARKET_WINDOW_MODULE
    out.push_back(SUPERMARKET_WINDOW_MODULE);
#endif
    return out;
}

int GameProgram::RunWindow() {
    using Entry = int (*)(GameProgram&);
    std::string error = "no window module found";
    for (const auto& path : WindowModuleCandidates()) {
        if (!std::filesystem::exists(path)) continue;
        // The module stays loaded for the rest of the run: the window's objects live until exit.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = why ? why : "the window module does not load";
            continue;
        }
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, "supermarket_run_window"))) return entry(*this);
        error = path + " has no window entry";
    }
    engine::Log::Flush();
    std::fprintf(stderr, "supermarket: %s; running headless\n", error.c_str());
    return RunHeadless();
}
