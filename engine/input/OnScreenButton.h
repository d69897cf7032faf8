#pragma once
#include "engine/input/OnScreenControl.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

// An on-screen button: its control reads 1 while pressed and 0 otherwise.
class OnScreenButton : public OnScreenControl, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(OnScreenButton)
public:
    static void Reflect(TypeBuilder<OnScreenButton>& t) { t.Inherit<OnScreenControl>(); }
    void OnPointerDown(PointerEventData&) override { SendValueToControl(1.f); }
    void OnPointerUp(PointerEventData&) override { SentDefaultValueToControl(); }
};

}  // namespace engine
