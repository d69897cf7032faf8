#pragma once
#include "engine/input/OnScreenControl.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

// An on-screen joystick knob. Dragging moves the knob up to `movementRange` canvas units from
// where it rests and sends the offset divided by the range (each axis -1..1, length at most 1)
// to its control; letting go returns it and sends zero. The handlers are public so a floating
// joystick can pass its own drag on.
class OnScreenStick : public OnScreenControl, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(OnScreenStick)
public:
    static void Reflect(TypeBuilder<OnScreenStick>& t);

    float movementRange = 50.f;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Start() override;

private:
    bool ParentLocal(glm::vec2 screen, glm::vec2& local) const;
    glm::vec2 start_{0.f};
    glm::vec2 pointerDown_{0.f};
    bool started_ = false;
};

}  // namespace engine
