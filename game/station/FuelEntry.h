#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class FuelCistern;
class FuelType;
class ProgressBar;

// One line of the shop's fuel-supplies page: a cistern's fuel, level and capacity. Hidden while
// the fuel's cistern is closed.
class FuelEntry : public engine::Behaviour {
    ENGINE_COMPONENT(FuelEntry)
public:
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> statusLabel;
    engine::Ref<ProgressBar> statusProgressBar;
    FuelType* fuelType = nullptr;
    engine::Ref<FuelCistern> fuelCistern;

    static void Reflect(engine::TypeBuilder<FuelEntry>& t);

    void Initialize(FuelType* type);
    void Render();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
