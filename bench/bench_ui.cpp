// Interface and input costs per frame: laying out and hit-testing a canvas of 1,000 elements
// (target: under 0.5 ms a frame), one full layout of the default scene's interface, and reading
// 100 input actions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/monetisation/consent/ConsentAutoAnswer.h"

using namespace engine;

namespace {
// Ten columns, each a vertical layout of 99 buttons with an image: 1,000 laid-out elements
// (columns included), every button a raycast target.
void BuildCanvas() {
    // The canvas reference resolution below is the same 1920 by 1080. The world must exist before
    // this runs, since the objects are created without naming one.
    Screen::SetSize(1920, 1080);
    auto* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    for (int c = 0; c < 10; ++c) {
        auto* col = GameObject::Create("Column" + std::to_string(c), root->transform());
        auto* rt = col->AddComponent<RectTransform>();
        // Columns are 180 wide and 190 apart, which leaves gaps of 10: the first sits at -900, the
        // last at -900 + 9 * 190 = 810.
        rt->SetAnchoredPosition({-900.f + 190.f * c, 0.f});
        rt->SetSizeDelta({180.f, 1080.f});
        col->AddComponent<VerticalLayoutGroup>()->childControlWidth = true;
        for (int i = 0; i < 99; ++i) {
            auto* b = GameObject::Create("Button", col->transform());
            // The width of 0 is left to the column's layout group, which controls it; 99 heights
            // of 10 add up to 990, within the column's 1080.
            b->AddComponent<RectTransform>()->SetSizeDelta({0.f, 10.f});
            b->AddComponent<UiImage>();
            b->AddComponent<Button>();
        }
    }
}
}  // namespace

// Each iteration times one explicit layout pass, one query for all hits and one for the topmost
// hit; the world itself is stepped only once, before timing.
static void BM_UiLayoutAndHitTest1000(benchmark::State& state) {
    World world;
    BuildCanvas();
    auto& ui = world.GetSystem<UiSystem>();
    world.Step(1.f / 60.f);
    float x = 0.f;
    for (auto _ : state) {
        ui.Layout();
        // Moves the probe across the columns so that successive queries hit different places: 37,
        // 74 and so on up to 1924, then back to 0.
        x = x > 1900.f ? 0.f : x + 37.f;
        auto hits = ui.RaycastAll({x, 540.f});
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(ui.RaycastTop({x, 100.f}));
    }
    // This counts draw list entries, not the laid-out elements.
    state.counters["elements"] = double(ui.drawList().size());
}
BENCHMARK(BM_UiLayoutAndHitTest1000)->Unit(benchmark::kMicrosecond);

// A whole frame of the world with a finger dragging across the buttons.
static void BM_UiFrameWithDrag1000(benchmark::State& state) {
    World world;
    BuildCanvas();
    auto& input = world.GetSystem<InputSystem>();
    // The finger goes down once and is never lifted, so every timed frame belongs to the same
    // drag.
    input.touchscreen().Down(0, {100.f, 540.f});
    float x = 100.f;
    for (auto _ : state) {
        // Runs from 113 up to 1803 in steps of 13, then jumps back to 100 with the finger still
        // down.
        x = x > 1800.f ? 100.f : x + 13.f;
        input.touchscreen().Move(0, {x, 540.f});
        world.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_UiFrameWithDrag1000)->Unit(benchmark::kMicrosecond);

// One full layout pass of the default scene's interface as it stands after a minute of play
// (what every frame paid before the layout ran only on a change, and what a change costs now).
static void BM_LayoutDefaultSceneInterface(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Application::isBatchMode = true;
    // The process id keeps runs going on at the same time out of each other's data folder.
    const auto data = std::filesystem::temp_directory_path() / ("supermarket-bench-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Storage::SetPersistentDataPath(data);
    // The consent answer is set before the scene loads, so the minute of play needs nobody to give
    // it.
    ConsentAutoAnswer::SetFromOption("accept");
    Random::InitState(1);
    // Time scale is static and outlives a world, so it is set here rather than taken from whatever
    // ran earlier.
    Time::timeScale = 1.f;
    std::string error;
    if (!LayerSettings::Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        // The inner scope destroys the world before its data folder is removed below.
        World world;
        auto loaded = SceneLoader::Load(world, "Scenes/Main.scene.json");
        if (!loaded.ok) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        // 3600 steps of 1/60 s make the minute of play, all of it outside the timed loop.
        world.StepFrames(3600, 1.f / 60.f);
        auto& ui = world.GetSystem<UiSystem>();
        for (auto _ : state) ui.Layout();
        state.counters["drawn"] = double(ui.drawList().size());
        Application::Shutdown(world);
        world.Step(0.f);
        // The quit state is not part of this world, so it is reset for the benchmarks that run
        // after this one in the same process.
        Application::ResetQuit();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LayoutDefaultSceneInterface)->Unit(benchmark::kMicrosecond);

// Times setting the devices and reading all 100 actions, with no world step in between. The
// actions share the same controls, so each read has to resolve a stick and a composite.
static void BM_ReadActions100(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    auto& input = world.GetSystem<InputSystem>();
    // 100 actions, each a stick plus a WASD composite.
    std::string json = R"({"maps": [{"name": "Player", "actions": [)";
    std::string bindings;
    for (int i = 0; i < 100; ++i) {
        json += (i ? "," : "") + std::string(R"({"name": "A)") + std::to_string(i) + R"(", "type": "PassThrough"})";
        const std::string a = "A" + std::to_string(i);
        // Six bindings per action, 600 in all. The four parts must directly follow their composite
        // entry, because order is what ties them to it.
        bindings += (i ? "," : "") + std::string(R"({"path": "<Gamepad>/leftStick", "action": ")") + a + R"("},)" +
                    R"({"name": "WASD", "path": "2DVector", "action": ")" + a + R"(", "isComposite": true},)" +
                    R"({"name": "up", "path": "<Keyboard>/w", "action": ")" + a + R"(", "isPartOfComposite": true},)" +
                    R"({"name": "down", "path": "<Keyboard>/s", "action": ")" + a + R"(", "isPartOfComposite": true},)" +
                    R"({"name": "left", "path": "<Keyboard>/a", "action": ")" + a + R"(", "isPartOfComposite": true},)" +
                    R"({"name": "right", "path": "<Keyboard>/d", "action": ")" + a + R"(", "isPartOfComposite": true})";
    }
    json += "], \"bindings\": [" + bindings + "]}]}";
    auto asset = InputActionAsset::FromJson(json);
    asset->Enable();
    std::vector<InputAction*> actions;
    // These are borrowed pointers; the asset owns the actions and has to outlive the loop.
    for (auto& a : asset->actionMaps()[0]->actions()) actions.push_back(a.get());
    int frame = 0;
    for (auto _ : state) {
        input.gamepad().SetLeftStick({0.01f * float(frame % 100), 0.5f});
        // W changes state every seventh frame: pressed at frame 0, released at 7, pressed again at
        // 14.
        if (frame % 7 == 0) input.keyboard().SetKey(Key::W, (frame / 7) % 2 == 0);
        ++frame;
        glm::vec2 sum(0.f);
        for (InputAction* a : actions) sum += a->ReadValue<glm::vec2>();
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadActions100)->Unit(benchmark::kMicrosecond);
