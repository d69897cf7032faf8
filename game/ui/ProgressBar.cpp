/*
 * Hands the value straight to the image's fill amount; without an image nothing happens.
 */
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(ProgressBar);

void ProgressBar::Reflect(engine::TypeBuilder<ProgressBar>& t) { t.Field("ImageFill", &ProgressBar::ImageFill); }

void ProgressBar::UpdateValue(float val) {
    if (ImageFill) ImageFill->SetFillAmount(val);
}
