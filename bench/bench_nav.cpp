// Navigation figures for a 60 m x 40 m store with 150 shelf units: building the mesh, keying and
// reading it back from the cache instead, and answering path queries across it; and collecting
// the colliders of a scene that size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Storage.h"

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSource;

NavMeshSource Store() {
    NavMeshSource src;
    glm::quat none(1, 0, 0, 0);
    src.AddBox({0, -0.1f, 0}, {30, 0.1f, 20}, none, true);
    // Outer walls.
    src.AddBox({0, 1.5f, -20.1f}, {30.2f, 1.5f, 0.1f}, none, false);
    src.AddBox({0, 1.5f, 20.1f}, {30.2f, 1.5f, 0.1f}, none, false);
    src.AddBox({-30.1f, 1.5f, 0}, {0.1f, 1.5f, 20.2f}, none, false);
    src.AddBox({30.1f, 1.5f, 0}, {0.1f, 1.5f, 20.2f}, none, false);
    // 10 aisles of 15 shelf units (2 m x 0.6 m x 2 m), 3 m apart.
    for (int row = 0; row < 10; ++row)
        for (int u = 0; u < 15; ++u)
            src.AddBox({-21.f + 2.05f * u, 1.f, -15.f + 3.f * row}, {1.f, 1.f, 0.3f}, none, false);
    return src;
}

void BM_NavMeshBuildStore150Shelves(benchmark::State& state) {
    NavMeshSource src = Store();
    NavMesh mesh;
    for (auto _ : state) {
        bool ok = mesh.Build(src);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = mesh.PolygonCount();
    state.counters["triangles"] = src.TriangleCount();
}
BENCHMARK(BM_NavMeshBuildStore150Shelves)->Unit(benchmark::kMillisecond);

// The key a launch computes from the collected geometry before it looks at the cache.
void BM_NavMeshCacheKeyStore150Shelves(benchmark::State& state) {
    NavMeshSource src = Store();
    engine::NavMeshBuildSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMeshCache::Key(src, settings));
}
BENCHMARK(BM_NavMeshCacheKeyStore150Shelves)->Unit(benchmark::kMicrosecond);

// The same store's mesh made from the cache file's bytes instead of built.
void BM_NavMeshCacheReadStore150Shelves(benchmark::State& state) {
    NavMeshSource src = Store();
    engine::NavMeshBuildSettings settings;
    NavMesh built;
    built.Build(src, settings);
    const std::uint64_t key = engine::NavMeshCache::Key(src, settings);
    const std::string bytes = engine::NavMeshCache::Encode(key, built);
    NavMesh mesh;
    for (auto _ : state) {
        bool ok = engine::NavMeshCache::Decode(bytes, key, settings, mesh);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NavMeshCacheReadStore150Shelves)->Unit(benchmark::kMicrosecond);

// A launch's navigation step for that store with its cache in the data folder: collecting the
// 155 colliders, keying them, reading the file and making the mesh.
void BM_SurfaceBuildFromCacheStore150Shelves(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("supermarket-bench-nav-" + std::to_string(::getpid()));
    engine::Storage::SetPersistentDataPath(dir);
    {
        engine::World world;
        engine::GameObject* store = world.CreateGameObject("Store");
        auto solid = [&](glm::vec3 pos, glm::vec3 size) {
            engine::GameObject* g = world.CreateGameObject("Solid", store->transform());
            g->transform()->SetPosition(pos);
            g->AddComponent<engine::BoxCollider>()->SetSize(size);
        };
        solid({0, -0.1f, 0}, {60, 0.2f, 40});
        solid({0, 1.5f, -20.1f}, {60.4f, 3, 0.2f});
        solid({0, 1.5f, 20.1f}, {60.4f, 3, 0.2f});
        solid({-30.1f, 1.5f, 0}, {0.2f, 3, 40.4f});
        solid({30.1f, 1.5f, 0}, {0.2f, 3, 40.4f});
        for (int row = 0; row < 10; ++row)
            for (int u = 0; u < 15; ++u) solid({-21.f + 2.05f * u, 1.f, -15.f + 3.f * row}, {2, 2, 0.6f});
        auto* surface = store->AddComponent<engine::NavMeshSurface>();
        surface->SetCacheFile("navmesh-bench.cache");
        surface->RemoveData();
        if (!surface->BuildNavMesh()) state.SkipWithError("the store did not build");  // and writes the cache
        for (auto _ : state) {
            surface->RemoveData();
            bool ok = surface->BuildNavMesh();
            benchmark::DoNotOptimize(ok);
        }
        state.counters["polygons"] = surface->navMesh().PolygonCount();
        state.counters["from_cache"] = surface->lastOrigin() == engine::NavMeshSurface::MeshOrigin::Cached;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    engine::Storage::SetPersistentDataPath({});
}
BENCHMARK(BM_SurfaceBuildFromCacheStore150Shelves)->Unit(benchmark::kMicrosecond);

void BM_NavMesh100PathQueries(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Store());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> px(-29.f, 29.f), pz(-19.f, 19.f);
    std::vector<std::pair<glm::vec3, glm::vec3>> queries;
    while (queries.size() < 100) {
        auto a = mesh.SamplePosition({px(rng), 0, pz(rng)}, 1.f);
        auto b = mesh.SamplePosition({px(rng), 0, pz(rng)}, 1.f);
        if (a && b) queries.emplace_back(*a, *b);
    }
    int complete = 0;
    NavMeshPath path;
    for (auto _ : state) {
        for (auto& [a, b] : queries) complete += mesh.CalculatePath(a, b, path) == NavMeshPathStatus::PathComplete;
        benchmark::DoNotOptimize(complete);
    }
    state.counters["complete_rate"] = static_cast<double>(complete) / (100.0 * state.iterations());
}
BENCHMARK(BM_NavMesh100PathQueries)->Unit(benchmark::kMillisecond);


// What a whole-scene surface collects in a store the size of the late-game one: 150 shelf units
// with a collider, each with 4 shelves of 99 products (each with a renderer and a switched-off
// collider), 60,000 objects in all.
void BM_CollectSourcesAll60000Objects(benchmark::State& state) {
    engine::World world;
    engine::GameObject* store = world.CreateGameObject("Store");
    store->AddComponent<engine::BoxCollider>()->SetSize({60, 0.2f, 40});
    auto* surface = store->AddComponent<engine::NavMeshSurface>();
    surface->SetCollectObjects(engine::NavMeshCollectObjects::All);
    for (int u = 0; u < 150; ++u) {
        engine::GameObject* unit = world.CreateGameObject("Shelf unit");
        unit->transform()->SetPosition({-21.f + 2.05f * static_cast<float>(u % 15), 1.f, -15.f + 3.f * static_cast<float>(u / 15)});
        unit->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.6f});
        for (int s = 0; s < 4; ++s) {
            engine::GameObject* shelf = world.CreateGameObject("Shelf", unit->transform());
            for (int p = 0; p < 99; ++p) {
                engine::GameObject* product = world.CreateGameObject("Product", shelf->transform());
                product->AddComponent<engine::MeshRenderer>();
                product->AddComponent<engine::BoxCollider>()->SetEnabled(false);
            }
        }
    }
    int triangles = 0;
    for (auto _ : state) {
        NavMeshSource src = surface->CollectSources();
        triangles = src.TriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["objects"] = world.ObjectCount();
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_CollectSourcesAll60000Objects)->Unit(benchmark::kMillisecond);
}  // namespace
