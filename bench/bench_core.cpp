/*
 * Measures three costs of the engine core: stepping a busy world, resuming waiting routines and
 * loading a scene from text. All three lean on one small component, whose registered name and
 * reflected fields are what the generated scene text refers to. Each benchmark builds its own
 * world, so none depends on what another left behind.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace {

struct Ticker : engine::Behaviour {
    ENGINE_COMPONENT(Ticker)
public:
    int ticks = 0;
    float speed = 1;
    std::string label;
    glm::vec3 offset{0};
    void Update() override { ++ticks; }
    // Never finishes, so a started routine is there to be resumed again in every iteration.
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
    // These names are the keys SceneText writes under "fields"; rename both together.
    static void Reflect(engine::TypeBuilder<Ticker>& t) {
        t.Field("speed", &Ticker::speed).Field("label", &Ticker::label).Field("offset", &Ticker::offset);
    }
};
ENGINE_REGISTER_COMPONENT(Ticker);

// One frame of a scene with 2,000 objects carrying 5,000 components with trivial updates.
void BM_FrameOfBusyScene(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 2000; ++i) {
        // Every tenth object is a root and the nine after it are its children: object 37 hangs
        // under object 30, which gives 200 roots.
        auto* parent = i % 10 == 0 || objects.empty() ? nullptr : objects[static_cast<size_t>(i / 10 * 10)]->transform();
        objects.push_back(world.CreateGameObject("o" + std::to_string(i), parent));
    }
    // Wraps round the objects, so the first 1,000 carry three components and the rest two.
    for (int i = 0; i < 5000; ++i) objects[static_cast<size_t>(i % 2000)]->AddComponent<Ticker>();
    // One step before timing keeps first-frame work out of the result.
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["components"] = world.ComponentCount();
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMillisecond);

// 10,000 routines each waiting for the next frame, resumed once.
void BM_ResumeRoutines(benchmark::State& state) {
    engine::World world;
    auto* g = world.CreateGameObject("runner");
    auto* t = g->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) t->StartCoroutine(t->Loop());
    int frame = 1;
    for (auto _ : state) {
        ++engine::Time::frameCount;
        // The frame number passed rises by one per iteration, since frame itself stays 1.
        world.Routines().Tick(0.016f, 0.016f, engine::Time::frameCount + frame);
    }
    state.counters["routines"] = world.Routines().RunningCount();
}
BENCHMARK(BM_ResumeRoutines)->Unit(benchmark::kMillisecond);

std::string SceneText(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        // Lays the objects out in rows of 60: object 125 stands at x 5, z 2.
        s += "{\"name\": \"Shelf " + std::to_string(i) + "\", \"id\": \"s" + std::to_string(i) +
             "\", \"position\": [" + std::to_string(i % 60) + ", 0, " + std::to_string(i / 60) +
             "], \"components\": [{\"type\": \"Ticker\", \"fields\": {\"speed\": 1.5, \"label\": \"shelf\", "
             "\"offset\": [0, 1, 0]}}]}";
    }
    return s + "]}";
}

// Loading a 5,000-object scene from JSON text into a fresh world.
void BM_LoadScene(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string text = SceneText(5000);
    for (auto _ : state) {
        engine::World world;
        auto r = engine::SceneLoader::LoadText(world, text, "bench.scene.json");
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.roots.size());
        // Destroying the 5,000 objects is not timed; making the empty world and its final
        // destructor are.
        state.PauseTiming();
        world.DestroyAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
