#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class FuelType;

// One line of the price board by the road: the fuel's name and its price on eight dim digits.
class FuelPriceBannerElement : public engine::Behaviour {
    ENGINE_COMPONENT(FuelPriceBannerElement)
public:
    static constexpr const char* kDim = "<color=#88888811>";
    static constexpr std::size_t kDigits = 8;

    engine::Ref<engine::Text> fuelNameLabel;
    engine::Ref<engine::Text> fuelPriceLabel;
    FuelType* fuelType = nullptr;

    static void Reflect(engine::TypeBuilder<FuelPriceBannerElement>& t);

    // The price text of the board: 2.99 -> dim "0000" then "2.99".
    static std::string FormatPrice(float price);

    void Awake() override;
    void Render();

private:
    void OnGameReady();
    void RefreshName();
};
