#pragma once
#include <glm/vec2.hpp>

namespace Vantorel::TarvekGame::Input {

// Where on the screen a drag may start.
enum class OnScreenAllowedArea { WholeScreen = 0, LeftSide = 1, RightSide = 2 };

class OnScreenAllowedAreaUtility {
public:
    static bool IsScreenPointInAllowedArea(OnScreenAllowedArea area, glm::vec2 point);
};

}  // namespace Vantorel::TarvekGame::Input
