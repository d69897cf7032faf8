#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/player/PlayerTool.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine
class FuelType;

// The fuel pistol of one or more fuel types, with its hose drawn to the pump.
class FuelingPistolTool : public PlayerTool {
    ENGINE_COMPONENT(FuelingPistolTool)
public:
    static void Reflect(engine::TypeBuilder<FuelingPistolTool>& t);
    std::vector<FuelType*> acceptableFuelTypes;
    engine::Ref<engine::Transform> pistolEnd;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> trackedPoint;

    const std::vector<FuelType*>& AcceptableFuelTypes() const { return acceptableFuelTypes; }
    bool Accepts(const FuelType* fuelType) const;
    void SetSecondPoint(engine::Transform* point) { trackedPoint = point; }
    void StartUseAnimation() override {}
    void StopUseAnimation() override {}
    void Update() override;
};
