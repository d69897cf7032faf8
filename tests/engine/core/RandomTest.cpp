/*
 * Checks that the engine's random source keeps its ranges, replays a sequence from a seed and
 * serves injected values ahead of generated ones; its state is static, so each test seeds it
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

TEST(Random, RangesAndSeeds) {
    engine::Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = engine::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer upper bound is exclusive";
        first.push_back(v);
        float f = engine::Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(engine::Random::Range(0, 3), first[static_cast<size_t>(i)]);
        // The replay makes the same calls in the same order, float draw included, so the integers
        // line up.
        engine::Random::Range(-1.f, 1.f);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(Random, InjectedValuesComeFirstAndDrawsAreCounted) {
    engine::Random::InitState(1);
    engine::Random::InjectInts({4, 2});
    engine::Random::InjectFloats({0.25f});
    EXPECT_EQ(engine::Random::Range(0, 10), 4);
    EXPECT_EQ(engine::Random::Range(0, 10), 2);
    EXPECT_FLOAT_EQ(engine::Random::Range(0.f, 1.f), 0.25f);
    EXPECT_EQ(engine::Random::DrawCount(), 3);
    engine::Random::ClearInjected();
}

}  // namespace
