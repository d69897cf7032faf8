/*
 * Checks the easing curves as plain functions from progress 0..1 to eased progress, with no world
 * or tween involved. One test sweeps the enum for the end points, one compares exact values, and
 * one samples the curves that leave the 0..1 range. The last goes through EnumRegistry, which
 * turns names into enum values and back.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/EnumRegistry.h"

using engine::tween::Ease;
using engine::tween::Evaluate;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum values being contiguous, with Linear first and InOutBounce last; a curve
    // added outside that range is not swept.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.f), 0.f, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.f), 1.f, 1e-5f) << e;
    }
}

TEST(EaseTest, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors to 1 - 0.125. InBounce
    // mirrors OutBounce the same way: 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutSine, 0.5f, 0.70710678f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST(EaseTest, BackAndElasticOvershoot) {
    // Starting from 0 means the minimum can only pass if the curve really goes negative.
    float maxOutBack = 0, minInBack = 0, maxOutElastic = 0;
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.f;
        maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
        minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
    EXPECT_GT(maxOutElastic, 1.05f);
}

TEST(EaseTest, AuthoredDataNamesEases) {
    EXPECT_EQ(engine::EnumRegistry<Ease>::FromName("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(engine::EnumRegistry<Ease>::FromName("OutElastic"), Ease::OutElastic);
    EXPECT_EQ(engine::EnumRegistry<Ease>::ToName(Ease::Linear), "Linear");
}
