/*
 * Keeps a number inside a range and moves a fill and a handle to match. A press or drag becomes a
 * 0 to 1 position along the slider's rectangle and then a value. Pointer input and the setters
 * meet in Set, which clamps, drops a call that changes nothing, updates the visuals and then
 * notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);
ENGINE_REGISTER_ENUM(SliderDirection, {{"LeftToRight", SliderDirection::LeftToRight},
                                       {"RightToLeft", SliderDirection::RightToLeft},
                                       {"BottomToTop", SliderDirection::BottomToTop},
                                       {"TopToBottom", SliderDirection::TopToBottom}});

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Inherit<Selectable>();
    t.Field("minValue", &Slider::min_);
    t.Field("maxValue", &Slider::max_);
    t.Field("wholeNumbers", &Slider::whole_);
    t.Field("value", &Slider::value_);
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
}

float Slider::Clamp(float v) const {
    // std::clamp lets a NaN through, and a NaN never equals the stored value, so Set would take it
    // as a change.
    if (std::isnan(v)) v = min_;
    // std::clamp needs the lower bound first, so a range given backwards, such as 10 to 0, is
    // sorted.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set returns early when the value survives the new range, yet its position still moves: 5 in
    // 0 to 10 sits at 0.5, and at 0.75 once the minimum is -10.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t)); }

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Value 3 in 0 to 10 gives t = 0.3: left to right the fill spans anchors 0 to 0.3, right to left
// 0.7 to 1 with the handle at 0.7. The other axis keeps its anchors.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1 : 0;
    if (RectTransform* f = fillRect.Get()) {
        glm::vec2 mn = f->anchorMin(), mx = f->anchorMax();
        if (reverse) {
            mn[axis] = 1.f - t;
            mx[axis] = 1.f;
        } else {
            mn[axis] = 0.f;
            mx[axis] = t;
        }
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        glm::vec2 mn = h->anchorMin(), mx = h->anchorMax();
        mn[axis] = mx[axis] = reverse ? 1.f - t : t;
        h->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(PointerEventData& e) {
    RectTransform* rt = rectTransform();
    glm::vec2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(e.position, local)) return;
    const Rect r = rt->rect();
    const int axis = (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1 : 0;
    const float start = axis ? r.y : r.x;
    const float length = axis ? r.height : r.width;
    if (length <= 0.f) return;
    // Local coordinates need not begin at 0, so the start is subtracted: with start -50 and length
    // 200, local 0 gives 0.25, which a reversed direction turns into 0.75.
    float t = Mathf::Clamp01(((axis ? local.y : local.x) - start) / length);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetFromPointer(e);
}

// The handle follows the finger from the first pixel.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::Awake() {
    Selectable::Awake();
    // Reflect binds the fields directly, so a loaded value may lie outside the range; it is
    // brought in here without running onValueChanged.
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace engine
