/*
 * Maps a tween's linear progress to eased progress with one formula per curve and no state kept
 * between calls. The bounce curves share a helper, which the In and InOut forms mirror. Curves run
 * from 0 at 0 to 1 at 1, apart from float rounding. Input is not clamped, so callers keep it
 * within 0..1. The table at the end gives every curve its name in scene data.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/scene/EnumRegistry.h"

namespace engine::tween {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// With kBack a Back curve overshoots by about 0.1. InOutBack draws each half at half height, so it
// takes this larger constant to overshoot by about the same amount.
constexpr float kBackInOut = kBack * 1.525f;

// Four equally steep parabolas that meet at 1. Since n is d squared, the first reaches 1 at t =
// 1/d; the others dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes
// about -0.0455 and the result about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        // The In shape at half size up to 0.5, then its mirror; both halves give 0.5 in the
        // middle. Here 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
        // At t = 0 the power is still about 0.001, so the exact end value is returned instead.
        case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        // max stops sqrt from getting a negative number, and so returning NaN, when t * t exceeds
        // 1.
        case Ease::InCirc: return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t))) / 2.f
                            : (std::sqrt(std::max(0.f, 1.f - std::pow(-2.f * t + 2.f, 2.f))) + 1.f) / 2.f;
        // Negative at first: t = 0.5 gives about -0.088, so the value backs away before it
        // advances.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) / 2.f
                            : (std::pow(2.f * t - 2.f, 2.f) * ((kBackInOut + 1.f) * (t * 2.f - 2.f) + kBackInOut) + 2.f) / 2.f;
        case Ease::InElastic: {
            if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
            // One swing lasts 0.3 of the duration, while its reach doubles with every 0.1 of t.
            constexpr float c = 2.f * kPi / 3.f;
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
            constexpr float c = 2.f * kPi / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
            constexpr float c = 2.f * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f
                            : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f + 1.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value that matches no enumerator, which then acts as Linear.
    return t;
}

// Authored components name their eases in scene files ("ease": "InOutQuad").
ENGINE_REGISTER_ENUM(Ease, {{"Linear", Ease::Linear},         {"InSine", Ease::InSine},
                            {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
                            {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
                            {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
                            {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
                            {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
                            {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},
                            {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                            {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                            {"InOutCirc", Ease::InOutCirc},   {"InBack", Ease::InBack},
                            {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
                            {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
                            {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce},
                            {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce}});

}  // namespace engine::tween
