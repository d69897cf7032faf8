#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;
class InputSystem;
class Selectable;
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
// - hover: the mouse's enter and exit as it moves over elements (a finger enters at its press
//   and exits when it lifts);
// - the mouse wheel: to the nearest object under the mouse that handles scrolling.
// Objects destroyed in the meantime simply receive nothing.
//
// Keyboard and gamepad: one selected object has the focus. Enter, Space or the gamepad's south
// button submit it; the arrow keys, the d-pad and the left stick move the focus to the nearest
// usable control in that direction, Tab (Shift+Tab) to the next (previous) one in reading order.
// Without a focus the arrows do nothing (they may be walking the player) and Tab takes the
// first control. A press with the pointer moves the focus to the pressed control, or clears it;
// such a focus is not shown and not submitted until an arrow (or Tab) shows it.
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
    // Routes a turn of the mouse wheel at the screen point.
    void ProcessScroll(glm::vec2 screenPosition, glm::vec2 wheel);

    GameObject* currentSelectedGameObject() const;
    // Moves the focus (null clears it); the old object gets OnDeselect, the new one OnSelect.
    // `showFocus` says whether the focus ring is drawn (not for a press with the pointer).
    void SetSelectedGameObject(GameObject* go, bool showFocus = true);
    bool showsFocus() const { return showFocus_; }
    // What the keys do; each is true when it changed something.
    bool Navigate(glm::vec2 direction);
    bool NavigateNext(bool backwards);
    bool Submit();

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> hovered;
    };
    void ProcessKeys(InputSystem& input);
    void UpdateHover(PointerState& s, GameObject* hit);
    // The selectables the focus can go to now: enabled, usable and drawn on the screen.
    std::vector<Selectable*> FocusCandidates();
    Selectable* SelectedCandidate(const std::vector<Selectable*>& candidates) const;

    Ref<GameObject> selected_;
    bool showFocus_ = false;
    glm::ivec2 lastPadDirection_{0};
    void Down(PointerState& s, glm::vec2 p);
    void Move(PointerState& s, glm::vec2 p);
    void Up(PointerState& s, glm::vec2 p);

    std::map<int, PointerState> pointers_;
};

}  // namespace engine
