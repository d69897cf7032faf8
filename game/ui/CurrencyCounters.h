#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Not built yet: the dollar and premium counters. Stands in by remembering the shown values.
class CurrencyCounters : public engine::Behaviour {
    ENGINE_COMPONENT(CurrencyCounters)
public:
    void UpdateDollars(float val);
    void UpdatePremium(int val);
    float dollars = 0.f;
    int premium = 0;
};
