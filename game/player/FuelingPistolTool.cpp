/*
 * Matches a fuel pistol to the fuels it accepts and redraws its hose every frame as a straight
 * line between two points. The far point is set from outside through SetSecondPoint; clearing it
 * hides the hose at the next update.
 */
#include "game/player/FuelingPistolTool.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/station/FuelType.h"

ENGINE_REGISTER_COMPONENT(FuelingPistolTool);

void FuelingPistolTool::Reflect(engine::TypeBuilder<FuelingPistolTool>& t) {
    // Adds the base tool's fields first, so authored data can set them on this component too.
    t.Inherit<PlayerTool>();
    t.Field("acceptableFuelTypes", &FuelingPistolTool::acceptableFuelTypes);
    t.Field("pistolEnd", &FuelingPistolTool::pistolEnd);
    t.Field("lineRenderer", &FuelingPistolTool::lineRenderer);
    t.Field("trackedPoint", &FuelingPistolTool::trackedPoint);
}

bool FuelingPistolTool::Accepts(const FuelType* fuelType) const {
    // Compares pointers, so only the very same FuelType object matches, not another one with equal
    // contents. Null is refused even if the list holds a null entry.
    return fuelType && std::find(acceptableFuelTypes.begin(), acceptableFuelTypes.end(), fuelType) !=
                           acceptableFuelTypes.end();
}

void FuelingPistolTool::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // With either end missing there is nothing to draw, and the line would otherwise stay at its
    // last position.
    if (!trackedPoint || !pistolEnd) {
        line->SetEnabled(false);
        return;
    }
    line->SetEnabled(true);
    // Both points below are world positions, so the line must not apply its own object's transform
    // to them.
    line->SetUseWorldSpace(true);
    line->SetPositions({pistolEnd->position(), trackedPoint->position()});
}
