/*
 * Times a press in Update and reports it as started, completed or cancelled. The holding_ flag
 * guards each transition, so a pointer release, a call from code and a disable can all end a hold
 * without reporting it twice.
 */
#include "engine/ui/views/HoldGauge.h"

#include "engine/core/Time.h"
#include "engine/ui/views/ProgressGauge.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HoldGauge);

void HoldGauge::Reflect(TypeBuilder<HoldGauge>& t) {
    t.Field("holdDuration", &HoldGauge::holdDuration);
    t.Field("gauge", &HoldGauge::gauge);
    t.Method("BeginHold", &HoldGauge::BeginHold);
    t.Method("EndHold", &HoldGauge::EndHold);
}

void HoldGauge::Awake() {
    if (!gauge) gauge = GetComponent<ProgressGauge>();
}

void HoldGauge::ShowProgress(float v) {
    if (ProgressGauge* g = gauge.Get()) g->SetValue(v);
}

void HoldGauge::BeginHold() {
    if (holding_) return;
    holding_ = true;
    held_ = 0.f;
    ShowProgress(0.f);
    onHoldStarted.Invoke();
}

void HoldGauge::EndHold() {
    if (!holding_) return;
    holding_ = false;
    ShowProgress(0.f);
    onHoldCanceled.Invoke(held_);
}

void HoldGauge::OnPointerDown(PointerEventData&) { BeginHold(); }
void HoldGauge::OnPointerUp(PointerEventData&) { EndHold(); }

void HoldGauge::Update() {
    if (!holding_) return;
    held_ += Time::deltaTime;
    // A duration of zero or less completes on the first Update and keeps the division below from
    // dividing by zero.
    if (holdDuration <= 0.f || held_ >= holdDuration) {
        // Cleared before the event, so the pointer release that follows a completed hold does not
        // cancel it too.
        holding_ = false;
        ShowProgress(1.f);
        onHoldCompleted.Invoke();
        ShowProgress(0.f);
        return;
    }
    ShowProgress(held_ / holdDuration);
}

void HoldGauge::OnDisable() { EndHold(); }

}  // namespace engine
