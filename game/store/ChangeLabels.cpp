/*
 * Writes the amounts of a cash sale as two-decimal text and colours the change given so far by
 * whether it matches the change owed.
 */
#include "game/store/ChangeLabels.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/TextLabel3D.h"

ENGINE_REGISTER_COMPONENT(ChangeLabels);

void ChangeLabels::Reflect(engine::TypeBuilder<ChangeLabels>& t) {
    t.Field("Received", &ChangeLabels::Received)
        .Field("Change", &ChangeLabels::Change)
        .Field("Giving", &ChangeLabels::Giving)
        .Field("wrongColor", &ChangeLabels::wrongColor)
        .Field("okColor", &ChangeLabels::okColor);
}

void ChangeLabels::SetReceivedAndChange(float received, float change) {
    if (Received) Received->SetText(fmt::format("{:.2f}", received));
    if (Change) Change->SetText(fmt::format("{:.2f}", change));
    // Stored before UpdateGiving, which compares against it: with no change owed, 0.00 shows in
    // okColor straight away.
    requiredChange = change;
    UpdateGiving(0.f);
}

void ChangeLabels::UpdateGiving(float value) {
    if (!Giving) return;
    Giving->SetText(fmt::format("{:.2f}", value));
    // Sums of floats rarely match exactly, hence the 0.001 of slack.
    Giving->SetColor(std::fabs(value - requiredChange) <= 0.001f ? okColor : wrongColor);
}
