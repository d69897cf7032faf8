#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;
struct RawPointerEvent;

// Routes the pointer (the mouse and every finger) to interface elements, each frame after the
// devices are latched:
// - down: to the nearest object, from the hit upwards, that handles pointer-down (or, failing
//   that, click); that object takes the press;
// - up: to the object that took the press; a click follows when the pointer is released over it
//   and no drag took the press away;
// - drag: to the nearest object that handles dragging, once the pointer has moved past the
//   drag threshold; when that is not the pressed object (a scroll view behind a button), the
//   pressed object gets its pointer-up at once and no click.
// Objects destroyed in the meantime simply receive nothing.
class EventSystem : public WorldSystem {
public:
    static EventSystem* Current();

    int Order() const override { return -50; }
    void BeginFrame(float unscaledDeltaTime) override;

    // Pixels the pointer must travel after a press before a drag begins.
    float pixelDragThreshold = 10.f;

    // Every interface element under the point, top first, each with its object's layer.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition);
    // Whether the primary pointer is over an interface element on one of the layers of the mask.
    bool IsPointerOverUI(std::uint32_t layerMask = 0xFFFFFFFFu);
    bool IsPointerOverUI(glm::vec2 screenPosition, std::uint32_t layerMask);
    // Whether a given pointer (-1 mouse, else finger id) is pressed on an element now.
    bool IsPointerPressed(int pointerId) const;

    // Routes one pointer change at once (the frame loop does this for the devices' events).
    void ProcessPointerEvent(const RawPointerEvent& e);

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };
    void Down(PointerState& s, glm::vec2 p);
    void Move(PointerState& s, glm::vec2 p);
    void Up(PointerState& s, glm::vec2 p);

    std::map<int, PointerState> pointers_;
};

}  // namespace engine
