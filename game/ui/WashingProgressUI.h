#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Not built yet: the car-wash progress panel. Stands in as an empty component.
class WashingProgressUI : public engine::Behaviour {
    ENGINE_COMPONENT(WashingProgressUI)
public:
};
