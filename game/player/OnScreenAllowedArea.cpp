/*
 * Decides whether a screen point lies in a chosen part of the screen by comparing its x with half
 * the current screen width; y plays no part.
 */
#include "game/player/OnScreenAllowedArea.h"

#include "engine/render/Camera.h"
#include "engine/scene/EnumRegistry.h"

namespace Vantorel::TarvekGame::Input {

ENGINE_REGISTER_ENUM(OnScreenAllowedArea, {{"WholeScreen", OnScreenAllowedArea::WholeScreen},
                                           {"LeftSide", OnScreenAllowedArea::LeftSide},
                                           {"RightSide", OnScreenAllowedArea::RightSide}});

bool OnScreenAllowedAreaUtility::IsScreenPointInAllowedArea(OnScreenAllowedArea area, glm::vec2 point) {
    // Divided as a float, so an odd width keeps its true middle: 1081 gives 540.5. The middle
    // itself belongs to neither side: on a width of 1080, x 540 fails both tests.
    const float half = static_cast<float>(engine::Camera::screenWidth()) / 2.f;
    switch (area) {
        case OnScreenAllowedArea::WholeScreen: return true;
        case OnScreenAllowedArea::LeftSide: return point.x < half;
        case OnScreenAllowedArea::RightSide: return point.x > half;
    }
    return false;
}

}  // namespace Vantorel::TarvekGame::Input
