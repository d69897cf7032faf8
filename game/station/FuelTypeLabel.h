#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}
class FuelType;
class PriceLabel;
class ProgressBar;

// One fuel slot on a pump: the fuel's name, its tappable price tag and its cistern's level.
class FuelTypeLabel : public engine::Behaviour {
    ENGINE_COMPONENT(FuelTypeLabel)
public:
    engine::Ref<engine::Text> textLabel;
    engine::Ref<::PriceLabel> priceLabel;
    engine::Ref<ProgressBar> progressor;
    ::FuelType* FuelType = nullptr;

    static void Reflect(engine::TypeBuilder<FuelTypeLabel>& t);

    void Init(::FuelType* fuelType);
    void Render();
    void OnPriceLabelClick();
    void OnEnable() override;
    void OnDisable() override;
};
