// The window's draw list build for a full store: 2,000 renderers (some textured, some on the
// held tool's layer) and 300 world text labels, with a tool camera, an outline and a particle
// spray (target: under 1 ms a frame); and destroying renderers in a store that has many.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/DrawList3D.h"

using namespace engine;

namespace {
void BuildStore(World& world) {
    auto* camera = world.CreateGameObject("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetCullingMask(~(1 << 8));
    auto* tool = world.CreateGameObject("Tool Camera")->AddComponent<Camera>();
    tool->SetDepth(1.f);
    tool->SetCullingMask(1 << 8);
    world.CreateGameObject("Sun")->AddComponent<Light>();
    Material* tiles = Material::Create("Tiles");
    tiles->mainTexture = "Textures/FloorTiles.png";
    // 100 shelves of 20 products each.
    for (int s = 0; s < 100; ++s) {
        auto* shelf = world.CreateGameObject("Shelf " + std::to_string(s));
        shelf->transform()->SetPosition({static_cast<float>(s % 10) * 2.f, 0.f, static_cast<float>(s / 10) * 2.f});
        for (int p = 0; p < 20; ++p) {
            auto* product = world.CreateGameObject("Product", shelf->transform());
            product->transform()->SetLocalPosition({0.1f * static_cast<float>(p), 0.5f, 0.f});
            auto* r = product->AddComponent<MeshRenderer>();
            if (p % 4 == 0) r->SetSharedMaterial(tiles);
            if (s == 0 && p == 0) product->SetLayer(8);
        }
        if (s < 30)
            for (int t = 0; t < 10; ++t) {
                auto* tag = world.CreateGameObject("Price", shelf->transform());
                tag->transform()->SetLocalPosition({0.2f * static_cast<float>(t), 0.2f, -0.3f});
                tag->AddComponent<TextLabel3D>()->SetText("$" + std::to_string(t) + ".99");
            }
    }
    world.CreateGameObject("Focus")->AddComponent<Outline>();
    world.CreateGameObject("Spray")->AddComponent<ParticleEmitter>()->Emit(50);
}

void BM_DrawListForAStore(benchmark::State& state) {
    World world;
    BuildStore(world);
    world.StepFrames(1, 1.f / 60.f);
    DrawList3D list;
    for (auto _ : state) {
        DrawListBuilder::Gather(world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["renderers"] = static_cast<double>(list.items.size());
    state.counters["texts"] = static_cast<double>(list.texts.size());
}
BENCHMARK(BM_DrawListForAStore)->Unit(benchmark::kMicrosecond);

// Selling products and trashing boxes in a late-game store: 5,000 objects with a renderer each
// destroyed among 19,000 that stay (24,000 renderers in all, as the late-game store has).
void BM_Destroy5000RenderersOf24000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 19000; ++i) world.CreateGameObject("Stays")->AddComponent<MeshRenderer>();
    std::vector<GameObject*> sold;
    for (auto _ : state) {
        state.PauseTiming();
        sold.clear();
        for (int i = 0; i < 5000; ++i) {
            GameObject* g = world.CreateGameObject("Sold");
            g->AddComponent<MeshRenderer>();
            sold.push_back(g);
        }
        state.ResumeTiming();
        for (GameObject* g : sold) world.DestroyImmediate(g);
    }
}
BENCHMARK(BM_Destroy5000RenderersOf24000)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace
