#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Not built yet: the store level number and progress. Stands in by remembering the shown values.
class StoreLevelView : public engine::Behaviour {
    ENGINE_COMPONENT(StoreLevelView)
public:
    void UpdateValue(int lev, float val);
    int level = 0;
    float progress = 0.f;
};
