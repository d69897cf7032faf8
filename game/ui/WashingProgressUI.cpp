/*
 * Turns one progress number into a bar fill and a percentage label, inside a view that is shown
 * and hidden separately. Unset parts are skipped.
 */
#include "game/ui/WashingProgressUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/views/AnimatedView.h"

ENGINE_REGISTER_COMPONENT(WashingProgressUI);

void WashingProgressUI::Reflect(engine::TypeBuilder<WashingProgressUI>& t) {
    t.Field("uiView", &WashingProgressUI::uiView);
    t.Field("fillImage", &WashingProgressUI::fillImage);
    t.Field("fillLabel", &WashingProgressUI::fillLabel);
}

void WashingProgressUI::Show() {
    if (uiView) uiView->Show();
}

void WashingProgressUI::Hide() {
    if (uiView) uiView->Hide();
}

void WashingProgressUI::Render(float fill) {
    // NaN and infinity both become 0, as NaN would pass through the clamp and reach the int cast.
    // A fill of 1.7 becomes 1 and reads 100%.
    fill = std::isfinite(fill) ? std::clamp(fill, 0.f, 1.f) : 0.f;
    if (fillImage) fillImage->SetFillAmount(fill);
    // Whole percent, rounded down; the small offset keeps 0.29 from reading 28 %.
    if (fillLabel) fillLabel->SetText(std::to_string(static_cast<int>(std::floor(fill * 100.f + 1e-4f))) + "%");
}
