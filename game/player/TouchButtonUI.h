/*
 * Turns pointer down and up events into one flag that other code can poll.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

// A screen button that knows whether it is held.
class TouchButtonUI : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(TouchButtonUI)
public:
    static void Reflect(engine::TypeBuilder<TouchButtonUI>&) {}
    // Stays true across frames from a press until a release event arrives, so a reader needs no
    // events of its own.
    bool IsTouched = false;
    void OnPointerDown(engine::PointerEventData&) override { IsTouched = true; }
    void OnPointerUp(engine::PointerEventData&) override { IsTouched = false; }
};
