#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}

// The dollar and premium counters of the HUD.
class CurrencyCounters : public engine::Behaviour {
    ENGINE_COMPONENT(CurrencyCounters)
public:
    static void Reflect(engine::TypeBuilder<CurrencyCounters>& t);
    engine::Ref<engine::Text> Dollars;
    engine::Ref<engine::Text> PremiumCurrency;
    // Two decimals with a point, whatever the device's language.
    void UpdateDollars(float v);
    void UpdatePremium(int v);
};
