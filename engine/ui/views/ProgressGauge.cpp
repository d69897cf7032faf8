/*
 * Keeps a value within 0 to 1 and passes it to a filled image. Awake clamps and shows the starting
 * value without raising onValueChanged; later changes go through SetValue.
 */
#include "engine/ui/views/ProgressGauge.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/UiImage.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ProgressGauge);

void ProgressGauge::Reflect(TypeBuilder<ProgressGauge>& t) {
    t.Field("fillImage", &ProgressGauge::fillImage);
    t.Field("value", &ProgressGauge::value_);
    t.Method("SetValue", &ProgressGauge::SetValue);
}

void ProgressGauge::Awake() {
    if (!fillImage) fillImage = GetComponent<UiImage>();
    value_ = std::isnan(value_) ? 0.f : Mathf::Clamp01(value_);
    Show();
}

void ProgressGauge::SetValue(float v) {
    const float c = std::isnan(v) ? 0.f : Mathf::Clamp01(v);
    // Compared after clamping: 1.2 followed by 1.5 is 1 both times and raises no second event.
    if (c == value_) return;
    value_ = c;
    Show();
    onValueChanged.Invoke(value_);
}

void ProgressGauge::Show() {
    if (UiImage* img = fillImage.Get()) {
        img->type = ImageType::Filled;
        img->SetFillAmount(value_);
    }
}

}  // namespace engine
