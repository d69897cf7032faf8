/*
 * Holds what an image draws, its sprite and how it is filled, and keeps the fill amount between 0
 * and 1. SetFillAmount does the limiting, and Awake passes the stored field back through it.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(UiImage);
ENGINE_REGISTER_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
ENGINE_REGISTER_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});

void UiImage::Reflect(TypeBuilder<UiImage>& t) {
    t.Inherit<Graphic>();
    t.Field("sprite", &UiImage::sprite);
    t.Field("type", &UiImage::type);
    t.Field("fillMethod", &UiImage::fillMethod);
    t.Field("fillOrigin", &UiImage::fillOrigin);
    t.Field("fillClockwise", &UiImage::fillClockwise);
    t.Field("preserveAspect", &UiImage::preserveAspect);
    t.Field("fillAmount", &UiImage::fillAmount_);
}

void UiImage::SetFillAmount(float amount) {
    // A NaN from a 0/0 progress would otherwise draw nothing or garbage.
    fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
}

// A path that fails to load still leaves a sprite set, never null.
void UiImage::SetSprite(std::string_view path) { sprite = Sprite::LoadOrPlaceholder(path); }

void UiImage::Awake() {
    Graphic::Awake();
    // Reflect binds fillAmount_ directly, so a loaded 1.5 is brought down to 1 here.
    SetFillAmount(fillAmount_);
}

}  // namespace engine
