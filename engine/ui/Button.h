#pragma once
#include "engine/scene/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that runs `onClick` when pressed and released over it, or submitted while it has
// the focus. The pointer handlers are virtual so a derived button can animate the press or
// delay the click.
class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
               public ISubmitHandler {
    ENGINE_COMPONENT(Button)
public:
    static void Reflect(TypeBuilder<Button>& t);

    SceneEvent onClick;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit() override;

    // Runs the click as a press would (when usable).
    void Press();
    bool isPressed() const { return pressed_; }
};

}  // namespace engine
