#pragma once
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Small shared helpers: time texts, angle wrapping, list shuffling, child removal and the
// pointer and camera queries of the interaction system.
class Utils {
public:
    // "m:ss" (minutes unpadded and uncapped): 125.7 -> "2:05", 3600 -> "60:00".
    static std::string FormatTime(float seconds);
    // A 12-hour clock for seconds since midnight: 45000 -> "12:30 PM", 1800 -> "00:30 AM".
    static std::string GetHourTime(float seconds);
    // The minute of that clock (with its half of the day): equal exactly when the texts are.
    static int GetHourTimeMinute(float seconds);
    // A time span of whole seconds in a time-span format such as "hh\:mm" or "mm\:ss".
    static std::string GetTimeStringFromSeconds(int seconds, std::string_view format);
    // The angle wrapped into [-180, 180).
    static float GetEuler360Rotation(float angle);
    static float NormalizeValue(float value, float max, float min) { return (value - min) / (max - min); }
    // Fisher-Yates from the back with the engine's random numbers; lists under two items draw
    // nothing.
    template <class List>
    static void ShuffleList(List& list);
    // Destroys every child object of the transform (at the end of the frame).
    static void CleanChildrens(engine::Transform* transform);
    static bool HandleRngDraw(float rarity, int luckModifier);
    // A uniform index into `count` items, in [0, count - 1] (0 for an empty list). Draws made as
    // floor(U * count) with U inclusive of 1 would land one past the end.
    static int RandomIndex(int count) { return count > 0 ? engine::Random::Range(0, count) : 0; }

    // True when the pointer is over an interface element that blocks taps on the world
    // (elements on layer 13 let the tap through).
    static bool IsInputOverUI();
    // The engine's main camera, fetched again once the cached one is gone.
    static engine::Camera* GetMainCamera();
    // The pointer's screen position, with z the distance of the main camera from z = 0.
    static glm::vec3 GetMousePos();
    static glm::vec3 GetMouseWorldPos();
    static engine::Ray GetMouseRay();

    static constexpr int kPassThroughUILayer = 13;

private:
    static inline engine::Ref<engine::Camera> _mainCamera;
};

template <class List>
void Utils::ShuffleList(List& list) {
    const int count = static_cast<int>(list.size());
    if (count < 2) return;
    for (int n = count; n > 1; --n) {
        int r = engine::Random::Range(0, n);
        using std::swap;
        swap(list[static_cast<std::size_t>(r)], list[static_cast<std::size_t>(n - 1)]);
    }
}
