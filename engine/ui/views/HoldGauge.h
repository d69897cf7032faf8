#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class ProgressGauge;

// A long press: pressing it (or BeginHold from code) fills the gauge over `holdDuration`
// seconds of game time; holding to the end completes the hold, letting go earlier cancels it
// with the time held. The gauge empties when the hold ends either way.
class HoldGauge : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(HoldGauge)
public:
    static void Reflect(TypeBuilder<HoldGauge>& t);

    float holdDuration = 1.5f;
    Ref<ProgressGauge> gauge;  // empty: the gauge on the same object

    Event<> onHoldStarted;
    Event<> onHoldCompleted;
    Event<float> onHoldCanceled;  // seconds held

    void BeginHold();
    void EndHold();
    bool isHolding() const { return holding_; }
    float heldTime() const { return held_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowProgress(float v);
    bool holding_ = false;
    float held_ = 0.f;
};

}  // namespace engine
