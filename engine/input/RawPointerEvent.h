#pragma once
#include <glm/vec2.hpp>

namespace engine {

// One pointer change as a device saw it, in screen pixels (origin bottom-left, y up).
// The mouse is pointer -1; a finger is its finger id (0, 1, ...).
struct RawPointerEvent {
    enum class Type { Down, Move, Up };
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;
    Type type = Type::Move;
    glm::vec2 position{0.f, 0.f};
};

}  // namespace engine
