#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// A hook that interface events call when right-to-left texts switch; numbers need no change.
class RtlChangePreserveNumbers : public engine::Behaviour {
    ENGINE_COMPONENT(RtlChangePreserveNumbers)
public:
    static void Reflect(engine::TypeBuilder<RtlChangePreserveNumbers>& t);

    void SetPreserveNumbersInChildren(bool value);
};
