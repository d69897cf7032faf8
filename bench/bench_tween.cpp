// 10,000 running tweens stepped once: the tween system's share of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr int kTweens = 10000;

// Moves, rotations and scales on separate objects, as a busy store would have, all long enough
// to keep running for the whole measurement.
void MixedTweens(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kTweens; ++i) {
        auto* t = engine::GameObject::Create("Box" + std::to_string(i))->transform();
        float f = static_cast<float>(i);
        switch (i % 3) {
            case 0: engine::tween::Move(t, {f, 1, 0}, 1e6f); break;
            case 1: engine::tween::LocalRotate(t, {0, 90, 0}, 1e6f).SetEase(engine::tween::Ease::InOutSine); break;
            default: engine::tween::Scale(t, 2.f, 1e6f).SetLoops(-1, engine::tween::LoopType::Yoyo); break;
        }
    }
    auto& system = world.GetSystem<engine::tween::TweenSystem>();
    system.Update(0.f);  // take the new tweens in and capture their start values
    for (auto _ : state) {
        engine::Time::unscaledDeltaTime = 1.f / 60.f;
        system.Update(1.f / 60.f);
    }
    state.counters["tweens"] = system.ActiveCount();
}
BENCHMARK(MixedTweens)->Unit(benchmark::kMicrosecond);

// The same count as sequences of two moves each, on one object per sequence.
void Sequences(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kTweens; ++i) {
        auto* t = engine::GameObject::Create("Box" + std::to_string(i))->transform();
        auto s = engine::tween::Sequence();
        s.Append(engine::tween::Move(t, {1, 0, 0}, 1e6f)).Append(engine::tween::Move(t, {2, 0, 0}, 1e6f));
    }
    auto& system = world.GetSystem<engine::tween::TweenSystem>();
    system.Update(0.f);
    for (auto _ : state) system.Update(1.f / 60.f);
    state.counters["tweens"] = system.ActiveCount();
}
BENCHMARK(Sequences)->Unit(benchmark::kMicrosecond);
}  // namespace
