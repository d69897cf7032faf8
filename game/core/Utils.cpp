/*
 * Collects shared helpers for time text, angles, child cleanup, random draws and mouse queries.
 * The mouse helpers build on one another: GetMousePos adds a depth to the screen point, and the
 * world position and ray functions hand that to the cached main camera. With no camera they return
 * zero or default values.
 */
#include "game/core/Utils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

// Minutes are not wrapped into hours: 125.7 gives "2:05" and 3700 gives "61:40".
std::string Utils::FormatTime(float seconds) {
    const int minutes = static_cast<int>(seconds) / 60;
    const int rest = static_cast<int>(seconds - static_cast<float>(minutes * 60));
    return fmt::format("{}:{}{}", minutes, rest <= 9 ? "0" : "", rest);
}

// Packs a 12-hour clock reading into one number: below 1440 is AM, 1440 and above is PM. For 50400
// (14:00) the shown time is 7200, two hours, so the result is 1440 + 120 = 1560.
int Utils::GetHourTimeMinute(float seconds) {
    // 46799 is 12:59:59, so the hour after noon still reads 12 and the subtraction starts at
    // 13:00.
    float shown = seconds > 46799.f ? seconds - 43200.f : seconds;
    // Time spans keep milliseconds; anything finer is rounded away first.
    const auto ms = static_cast<std::int64_t>(std::llround(static_cast<double>(shown) * 1000.0));
    const std::int64_t total = ms / 1000;
    const int hours = static_cast<int>(std::llabs((total / 3600) % 24));
    const int minutes = static_cast<int>(std::llabs((total / 60) % 60));
    return (seconds < 43200.f ? 0 : 24 * 60) + hours * 60 + minutes;
}

std::string Utils::GetHourTime(float seconds) {
    const int minute = GetHourTimeMinute(seconds);
    const int inHalf = minute % (24 * 60);
    // Undoes the packing: 1560 leaves 120 after the modulo and prints "02:00 PM".
    return fmt::format("{:02}:{:02} {}", inHalf / 60, inHalf % 60, minute < 24 * 60 ? "AM" : "PM");
}

// Expands runs of d, h, m and s and copies other characters as they are, so 3725 with "hh:mm:ss"
// gives "01:02:05". A negative input loses its sign.
std::string Utils::GetTimeStringFromSeconds(int seconds, std::string_view format) {
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    const std::int64_t total = std::llabs(static_cast<std::int64_t>(seconds));
    const std::int64_t parts[] = {total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text.
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        int which = c == 'd' ? 0 : c == 'h' ? 1 : c == 'm' ? 2 : c == 's' ? 3 : c == 'f' || c == 'F' ? 4 : -1;
        if (which == 4) {
            if (c == 'f') out.append(run, '0');  // whole seconds have no fraction
        } else if (which >= 0) {
            // The run length is the minimum width. Days may be padded to any width, the other
            // parts to two digits at most.
            out += fmt::format("{:0{}}", parts[which], which == 0 ? static_cast<int>(run) : static_cast<int>(std::min<std::size_t>(run, 2)));
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

// Wraps an angle into the range from -180 to 180: 270 becomes 450, then 90, then -90. The clamps
// absorb float rounding at the edges.
float Utils::GetEuler360Rotation(float angle) {
    float v = angle + 180.f;
    v = v - std::floor(v / 360.f) * 360.f;
    if (v < 0.f) v = 0.f;
    if (v > 360.f) v = 360.f;
    return v - 180.f;
}

void Utils::CleanChildrens(engine::Transform* transform) {
    if (!transform) return;
    // Relies on Destroy acting at the end of the frame; if children left at once, the indexes
    // would shift and some would be skipped.
    for (int i = 0; i < transform->childCount(); ++i) engine::Destroy(transform->GetChild(i)->gameObject());
}

bool Utils::HandleRngDraw(float rarity, int luckModifier) {
    // Each luck point lowers the roll by 0.05, so rarity 10 with luck 20 succeeds about 11 times
    // in 100.
    return rarity >= engine::Random::Range(0.f, 100.f) + static_cast<float>(luckModifier) * -0.05f;
}

bool Utils::IsInputOverUI() {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    for (const engine::RaycastResult& hit : world->GetSystem<engine::EventSystem>().RaycastAll(engine::Input::mousePosition()))
        if (hit.layer != kPassThroughUILayer) return true;
    return false;
}

engine::Camera* Utils::GetMainCamera() {
    // Looked up again only when the cached handle is empty.
    if (!_mainCamera) _mainCamera = engine::Camera::main();
    return _mainCamera.Get();
}

glm::vec3 Utils::GetMousePos() {
    glm::vec2 p = engine::Input::mousePosition();
    engine::Camera* cam = GetMainCamera();
    // The depth is the camera's distance from the z = 0 plane, so a camera facing straight along z
    // projects the mouse onto that plane.
    return {p.x, p.y, cam ? std::fabs(cam->transform()->position().z) : 0.f};
}

glm::vec3 Utils::GetMouseWorldPos() {
    engine::Camera* cam = GetMainCamera();
    return cam ? cam->ScreenToWorldPoint(GetMousePos()) : glm::vec3(0.f);
}

engine::Ray Utils::GetMouseRay() {
    engine::Camera* cam = GetMainCamera();
    return cam ? cam->ScreenPointToRay(GetMousePos()) : engine::Ray{};
}
