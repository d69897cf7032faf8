#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace lurvan {

// A persistent component that runs routines for code that has no component of its own.
class LurvanRoutineRunner : public engine::Behaviour {
    ENGINE_COMPONENT(LurvanRoutineRunner)

public:
    engine::RoutineHandle Run(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
    void StopAll() { StopAllCoroutines(); }
};

}  // namespace lurvan
