#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class UiImage;

// Shows a value from 0 to 1 as the fill of an image (a bar or a ring).
class ProgressGauge : public Behaviour {
    ENGINE_COMPONENT(ProgressGauge)
public:
    static void Reflect(TypeBuilder<ProgressGauge>& t);

    Ref<UiImage> fillImage;  // empty: the image on the same object
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1; a NaN counts as 0.
    void SetValue(float v);

    void Awake() override;

private:
    void Show();
    float value_ = 0.f;
};

}  // namespace engine
