// Navigation figures for a 60 m x 40 m store with 150 shelf units: building the mesh and
// answering path queries across it.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/nav/NavMesh.h"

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

}  // namespace
