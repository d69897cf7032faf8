// What a frame costs as the game grows: a whole game day headless, a busy store, objects created
// and destroyed in bulk, an idle interface, and the headless program's start to its first frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/AssetPack.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;

struct Counter : engine::Behaviour {
    ENGINE_COMPONENT(Counter)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
ENGINE_REGISTER_COMPONENT(Counter);

// A data folder of this process, so a benchmark never reads or writes the player's saves.
fs::path BenchDataDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("supermarket-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Loads a scene the way the headless program does.
bool LoadLikeTheProgram(engine::World& world, const std::string& scene, benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Application::isBatchMode = true;
    engine::Storage::SetPersistentDataPath(BenchDataDir());
    ConsentAutoAnswer::SetFromOption("accept");
    engine::Random::InitState(1);
    engine::Time::timeScale = 1.f;
    std::string error;
    if (!engine::LayerSettings::Load(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    auto r = engine::SceneLoader::Load(world, scene);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    return r.ok;
}

// One game day of the default scene at time-scale 1: 43,200 frames of 1/60 s (load included).
void BM_GameDayHeadless(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        if (!LoadLikeTheProgram(world, "Scenes/Main.scene.json", state)) return;
        for (int i = 0; i < 43200; ++i) world.Step(kFrame);
        state.counters["objects"] = world.ObjectCount();
        state.counters["components"] = world.ComponentCount();
        state.PauseTiming();
        engine::Application::Shutdown(world);
        world.Step(0.f);
        engine::Application::ResetQuit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameDayHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// One frame of the busy-store bench scene: 1,000 interface elements, 300 static colliders,
// 200 kinematic carts moving on paths, 50 shoppers walking the navigation mesh.
void BM_BusyStoreFrame(benchmark::State& state) {
    engine::World world;
    if (!LoadLikeTheProgram(world, "Scenes/Bench/BusyStore.scene.json", state)) return;
    auto shoppers = world.Find("Shoppers")->transform()->children();
    auto sendAll = [&](int round) {
        for (size_t i = 0; i < shoppers.size(); ++i) {
            auto* agent = shoppers[i]->gameObject()->GetComponent<engine::NavMeshAgent>();
            const float x = float((int(i) * 7 + round * 13) % 29) * 2.f - 28.f;
            const float z = (round + int(i)) % 2 ? 27.f : -27.f;
            agent->SetDestination({x + 1.9f, 0.f, z});
        }
    };
    int round = 0;
    sendAll(round);
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        if (++frame % 600 == 0) sendAll(++round);
    }
    state.counters["objects"] = world.ObjectCount();
}
BENCHMARK(BM_BusyStoreFrame)->Unit(benchmark::kMicrosecond);

// N objects (each with a child and an updating component) created and destroyed in one frame.
void BM_CreateAndDestroyInOneFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World world;
    // A scene around them that stays.
    for (int i = 0; i < 1000; ++i) world.CreateGameObject("Fixture")->AddComponent<Counter>();
    world.Step(kFrame);
    std::vector<engine::GameObject*> made;
    made.reserve(size_t(n));
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < n; ++i) {
            auto* g = world.CreateGameObject("Box");
            world.CreateGameObject("Label", g->transform());
            g->AddComponent<Counter>();
            made.push_back(g);
        }
        for (auto* g : made) world.Destroy(g);
        world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyInOneFrame)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A tenth of N roots destroyed one by one (customers leaving a full store), then the frame.
void BM_DestroyATenthOneByOne(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        std::vector<engine::GameObject*> roots;
        for (int i = 0; i < n; ++i) roots.push_back(world.CreateGameObject("Customer"));
        world.Step(kFrame);
        state.ResumeTiming();
        for (int i = 0; i < n; i += 10) world.DestroyImmediate(roots[size_t(i)]);
        world.Step(kFrame);
        state.PauseTiming();
        world.DestroyAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (n / 10));
}
BENCHMARK(BM_DestroyATenthOneByOne)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A frame of an interface of 5,000 buttons (50 columns of 100) that nothing touches.
void BM_IdleInterface5000(benchmark::State& state) {
    engine::World world;
    engine::Screen::SetSize(1920, 1080);
    auto* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    for (int c = 0; c < 50; ++c) {
        auto* column = world.CreateGameObject("Column", canvasObject->transform());
        auto* rt = column->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({36.f, 1000.f});
        rt->SetAnchoredPosition({-900.f + c * 37.f, 0.f});
        column->AddComponent<engine::VerticalLayoutGroup>();
        for (int b = 0; b < 100; ++b) {
            auto* button = world.CreateGameObject("Button", column->transform());
            button->AddComponent<engine::RectTransform>()->SetSizeDelta({36.f, 9.f});
            button->AddComponent<engine::UiImage>();
            button->AddComponent<engine::Button>();
        }
    }
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["objects"] = world.ObjectCount();
}
BENCHMARK(BM_IdleInterface5000)->Unit(benchmark::kMicrosecond);

// The default scene loaded into a fresh world, as the program's start does: files read, JSON
// read, objects and components built, references resolved, every object woken. Each load starts
// with nothing cached, as a new run would; tearing the world down is not timed.
void BM_LoadDefaultScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::Clear();
        {
            engine::World world;
            state.ResumeTiming();
            if (!LoadLikeTheProgram(world, "Scenes/Main.scene.json", state)) return;
            state.PauseTiming();
            state.counters["objects"] = world.ObjectCount();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDefaultScene)->Unit(benchmark::kMillisecond);

// Every authored file listed and read: from the assets folder (a listing, then an open, size, read
// and close a file), or from the build's assets pack (one open and mapping, the table checked,
// each file's bytes checked).
void BM_ReadEveryAsset(benchmark::State& state) {
    const bool packed = state.range(0) == 1;
    const std::string root = engine::AssetDatabase::Root();
    engine::AssetDatabase::UsePack(packed ? std::string() : (BenchDataDir() / "no.pack").string());
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        if (packed) {
            std::string error;
            auto pack = engine::AssetPack::Open(engine::AssetDatabase::PackFile(), error);
            if (!pack) {
                state.SkipWithError(error.c_str());
                break;
            }
            for (size_t i = 0; i < pack->FileCount(); ++i) {
                std::string_view file;
                if (pack->File(pack->Path(i), file) != engine::AssetPack::Read::Found) state.SkipWithError("damaged");
                bytes += file.size();
            }
        } else {
            std::vector<std::string> files;
            engine::AssetPack::ListFolder(root, files);
            std::string text;
            for (const auto& rel : files) {
                if (!engine::AssetDatabase::ReadText(root + "/" + rel, text)) state.SkipWithError("unreadable");
                bytes += text.size();
            }
        }
    }
    state.counters["bytes"] = double(bytes);
    engine::AssetDatabase::UsePack({});
}
BENCHMARK(BM_ReadEveryAsset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every authored JSON document of the build's assets pack read into its values: its text parsed
// where it lies (0), or its cooked form read without parsing (1). The pack is opened and its
// bytes checked once, before the timing.
void BM_ReadEveryDocument(benchmark::State& state) {
    const bool cooked = state.range(0) == 1;
    std::string error;
    auto pack = engine::AssetPack::Open(engine::AssetDatabase::PackFile(), error);
    if (!pack) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> paths;
    for (size_t i = 0; i < pack->FileCount(); ++i)
        if (pack->Path(i).ends_with(".json")) paths.emplace_back(pack->Path(i));
    auto read = [&](const std::string& path) -> std::unique_ptr<engine::JsonDocument> {
        if (cooked) {
            auto form = pack->Cooked(path);
            return form ? engine::JsonDocument::ReadCooked(*form) : nullptr;
        }
        std::string_view text;
        if (pack->File(path, text) != engine::AssetPack::Read::Found) return nullptr;
        return engine::JsonDocument::ReadBorrowed(text);
    };
    for (const auto& path : paths)
        if (!read(path)) state.SkipWithError(("unreadable: " + path).c_str());
    for (auto _ : state)
        for (const auto& path : paths) benchmark::DoNotOptimize(read(path)->Root().Size());
    state.counters["documents"] = double(paths.size());
}
BENCHMARK(BM_ReadEveryDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The headless program started on a kept data folder (a save to read), run for `seconds` of game
// time and ended, as a whole process.
void RunHeadlessStarts(benchmark::State& state, const char* seconds, const char* folder = "program") {
    const std::string data = (BenchDataDir() / folder).string();
    std::vector<std::string> args = {SUPERMARKET_PROGRAM, "--headless", "--seconds", seconds, "--consent", "accept",
                                     "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto run = [&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) return false;
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!run()) state.SkipWithError("the program did not run");  // the first run writes the save
    for (auto _ : state)
        if (!run()) state.SkipWithError("the program failed");
    posix_spawn_file_actions_destroy(&quiet);
}

// One frame of play and the quit frame after it. The store's set-up waits a frame for the string
// tables, so it runs in the quit frame here.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) { RunHeadlessStarts(state, "0.01"); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start, the first frame (the quit frame: no game time is asked for) and exit.
void BM_HeadlessStartOneFrame(benchmark::State& state) { RunHeadlessStarts(state, "0"); }
BENCHMARK(BM_HeadlessStartOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's own headless loop over one game day at time-scale 1 (720 s, 43,200 frames, the
// log written out after each), with its start and exit; in a folder of its own, so the days it
// plays do not change what the starts above read.
void BM_GameDayProgram(benchmark::State& state) { RunHeadlessStarts(state, "720", "program-day"); }
BENCHMARK(BM_GameDayProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
