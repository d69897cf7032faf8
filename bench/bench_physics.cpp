// Physics figures for a store-sized scene: ray casts against static shelving and one fixed
// step while a load of boxes falls onto shelves.
#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <random>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BroadphaseRebalance.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::PhysicsBodyDesc;
using engine::PhysicsBodyType;
using engine::PhysicsShape;
using engine::PhysicsShapeKind;
using engine::PhysicsWorld;

int gTag;

PhysicsShape BoxShape(glm::vec3 half) {
    PhysicsShape s;
    s.kind = PhysicsShapeKind::Box;
    s.halfExtents = half;
    s.user = &gTag;
    return s;
}

int AddBox(PhysicsWorld& w, PhysicsBodyType type, glm::vec3 pos, glm::vec3 half, glm::quat rot = glm::quat(1, 0, 0, 0)) {
    PhysicsBodyDesc d;
    d.type = type;
    d.position = pos;
    d.rotation = rot;
    d.shapes = {BoxShape(half)};
    return w.CreateBody(d);
}

// A 60 m x 40 m store floor with `count` static boxes (shelf parts, products, fittings) on a grid.
void BuildStore(PhysicsWorld& w, int count) {
    AddBox(w, PhysicsBodyType::Static, {0, -0.1f, 0}, {30, 0.1f, 20});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    int cols = 50;
    for (int i = 0; i < count; ++i) {
        int cx = i % cols, cz = i / cols;
        float x = -29.f + cx * (58.f / cols);
        float z = -19.f + cz * (38.f / ((count + cols - 1) / cols));
        float h = 0.3f + 0.1f * (i % 8);
        AddBox(w, PhysicsBodyType::Static, {x + jitter(rng), h, z + jitter(rng)}, {0.4f, h, 0.25f},
               glm::angleAxis(jitter(rng), glm::vec3(0, 1, 0)));
    }
}

void BM_Raycast1000Against2000StaticBoxes(benchmark::State& state) {
    PhysicsWorld w;
    BuildStore(w, 2000);
    w.Step(0.02f);  // broadphase settled as in a running game
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> px(-28.f, 28.f), pz(-18.f, 18.f), angle(0.f, 6.2831853f), pitch(-0.3f, 0.1f);
    struct Ray {
        glm::vec3 o, d;
    };
    std::vector<Ray> rays(1000);
    for (auto& r : rays) {
        float a = angle(rng);
        r.o = {px(rng), 1.6f, pz(rng)};
        r.d = glm::normalize(glm::vec3(std::sin(a), pitch(rng), std::cos(a)));
    }
    int hits = 0;
    for (auto _ : state) {
        for (auto& r : rays) {
            auto h = w.Raycast(r.o, r.d, 100.f, 0xFFFFFFFFu, true);
            hits += h ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays"] = 1000;
    state.counters["hit_rate"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}
BENCHMARK(BM_Raycast1000Against2000StaticBoxes)->Unit(benchmark::kMillisecond);

// The same store built from scene objects with box colliders, cast through Physics::Raycast as
// the game does.
void BM_Raycast1000Against2000BoxCollidersThroughComponents(benchmark::State& state) {
    engine::World world;
    auto add = [&](glm::vec3 pos, glm::vec3 size, float yaw) {
        engine::GameObject* g = world.CreateGameObject("Part");
        g->transform()->SetPositionAndRotation(pos, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
    };
    add({0, -0.1f, 0}, {60, 0.2f, 40}, 0.f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    for (int i = 0; i < 2000; ++i) {
        int cx = i % 50, cz = i / 50;
        float h = 0.3f + 0.1f * (i % 8);
        add({-29.f + cx * (58.f / 50) + jitter(rng), h, -19.f + cz * (38.f / 40) + jitter(rng)}, {0.8f, 2 * h, 0.5f},
            jitter(rng));
    }
    world.Step(0.02f);
    std::mt19937 rr(11);
    std::uniform_real_distribution<float> px(-28.f, 28.f), pz(-18.f, 18.f), angle(0.f, 6.2831853f), pitch(-0.3f, 0.1f);
    std::vector<engine::Ray> rays(1000);
    for (auto& r : rays) {
        float a = angle(rr);
        r.origin = {px(rr), 1.6f, pz(rr)};
        r.direction = glm::normalize(glm::vec3(std::sin(a), pitch(rr), std::cos(a)));
    }
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        for (auto& r : rays) hits += engine::Physics::Raycast(r, hit, 100.f) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}
BENCHMARK(BM_Raycast1000Against2000BoxCollidersThroughComponents)->Unit(benchmark::kMillisecond);

void BM_FixedStep200BoxesFallingOntoShelves(benchmark::State& state) {
    auto world = std::make_unique<PhysicsWorld>();
    auto reset = [&] {
        world = std::make_unique<PhysicsWorld>();
        AddBox(*world, PhysicsBodyType::Static, {0, -0.1f, 0}, {30, 0.1f, 20});
        // 20 shelf units of three boards each.
        for (int s = 0; s < 20; ++s) {
            float x = -19.f + 2.f * s;
            for (int b = 0; b < 3; ++b) AddBox(*world, PhysicsBodyType::Static, {x, 0.5f + 0.6f * b, 0}, {0.9f, 0.02f, 0.3f});
        }
        for (int i = 0; i < 200; ++i) {
            float x = -19.f + 2.f * (i % 20) + 0.3f * ((i / 20) % 3 - 1);
            AddBox(*world, PhysicsBodyType::Dynamic, {x, 2.5f + 0.5f * (i / 60), 0.1f * ((i / 20) % 2)}, {0.2f, 0.15f, 0.2f});
        }
    };
    reset();
    int steps = 0;
    for (auto _ : state) {
        world->Step(0.02f);
        // Keep measuring the falling and landing part (the first 2 s), not boxes at rest.
        if (++steps == 100) {
            state.PauseTiming();
            reset();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["boxes"] = 200;
}
BENCHMARK(BM_FixedStep200BoxesFallingOntoShelves)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same fall built from scene objects, stepped through the physics system as the game's
// fixed step does (pose sync, simulation, write-back, contact pairs and callbacks).
void BM_FixedStep200BoxesThroughComponents(benchmark::State& state) {
    std::unique_ptr<engine::World> world;
    auto reset = [&] {
        world.reset();
        world = std::make_unique<engine::World>();
        auto add = [&](glm::vec3 pos, glm::vec3 size, bool dynamic) {
            engine::GameObject* g = world->CreateGameObject("Part");
            g->transform()->SetPosition(pos);
            g->AddComponent<engine::BoxCollider>()->SetSize(size);
            if (dynamic) g->AddComponent<engine::Rigidbody>();
        };
        add({0, -0.1f, 0}, {60, 0.2f, 40}, false);
        for (int s = 0; s < 20; ++s)
            for (int b = 0; b < 3; ++b) add({-19.f + 2.f * s, 0.5f + 0.6f * b, 0}, {1.8f, 0.04f, 0.6f}, false);
        for (int i = 0; i < 200; ++i)
            add({-19.f + 2.f * (i % 20) + 0.3f * ((i / 20) % 3 - 1), 2.5f + 0.5f * (i / 60), 0.1f * ((i / 20) % 2)},
                {0.4f, 0.3f, 0.4f}, true);
    };
    reset();
    int steps = 0;
    for (auto _ : state) {
        world->GetSystem<engine::PhysicsSystem>().Simulate(0.02f);
        if (++steps == 100) {
            state.PauseTiming();
            reset();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["boxes"] = 200;
}
BENCHMARK(BM_FixedStep200BoxesThroughComponents)->Unit(benchmark::kMillisecond);

// The broadphase tree rebuilt after a load: `n` boxes over a store-sized floor (the default scene
// adds about 300 colliders before its first step), rebuilt by Bullet's own `optimizeTopDown` and
// by the engine's exact rebuild. The rebuild takes the tree apart and builds it again, so each
// iteration rebuilds the same leaves.
void RebuildTree(benchmark::State& state, bool bullets) {
    btDbvt tree;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-29.f, 29.f), z(-19.f, 19.f), half(0.1f, 0.6f);
    for (int i = 0; i < state.range(0); ++i) {
        const float h = half(rng);
        tree.insert(btDbvtVolume::FromCE(btVector3(x(rng), h, z(rng)), btVector3(half(rng), h, half(rng))), nullptr);
    }
    for (auto _ : state) {
        if (bullets) tree.optimizeTopDown(engine::BroadphaseRebalance::kBottomUpLeaves);
        else engine::BroadphaseRebalance::TopDown(tree);
        benchmark::DoNotOptimize(tree.m_root);
    }
}
void BM_BroadphaseRebuildBullet(benchmark::State& state) { RebuildTree(state, true); }
void BM_BroadphaseRebuild(benchmark::State& state) { RebuildTree(state, false); }
BENCHMARK(BM_BroadphaseRebuildBullet)->Arg(128)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadphaseRebuild)->Arg(128)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
