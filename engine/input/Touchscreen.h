#pragma once
#include <map>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/InputDevice.h"
#include "engine/input/RawPointerEvent.h"

namespace engine {

// Fingers by id. The first finger down while none is touching is the primary touch, whose
// state is mirrored in the controls "position", "primaryTouch/position", "press" and
// "primaryTouch/press" (what a binding to the touchscreen reads).
class Touchscreen : public InputDevice {
public:
    Touchscreen() : InputDevice("Touchscreen") {}

    void Down(int fingerId, glm::vec2 screenPosition);
    void Move(int fingerId, glm::vec2 screenPosition);
    void Up(int fingerId, glm::vec2 screenPosition);
    void Up(int fingerId);

    bool IsTouching(int fingerId) const;
    int activeCount() const;
    std::vector<Finger> activeFingers() const;
    int primaryFingerId() const { return primary_; }  // -1 when no finger touches

    std::vector<RawPointerEvent> TakePointerEvents();
    void Reset() override;

private:
    std::map<int, Finger> fingers_;
    int primary_ = -1;
    std::vector<RawPointerEvent> events_;
};

}  // namespace engine
