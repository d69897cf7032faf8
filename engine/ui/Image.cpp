/*
 * Registers the image component with its sprite and fill settings, and keeps the fill amount
 * within 0 to 1 both when code sets it and when the component awakes.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
ENGINE_REGISTER_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Inherit<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillAmount", &Image::fillAmount_);
}

void Image::SetFillAmount(float amount) {
    // A NaN from a 0/0 progress would otherwise draw nothing or garbage.
    fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
}

void Image::SetSprite(std::string_view path) { sprite = Sprite::Load(path); }

void Image::Awake() {
    Graphic::Awake();
    // Reflection binds to the field itself, so a value written that way has not been through the
    // setter; passing it through here clamps it.
    SetFillAmount(fillAmount_);
}

}  // namespace engine
