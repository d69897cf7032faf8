#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with an enabled switch and timed routines.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    void SetEnabled(bool enabled);

    // Runs the routine at once up to its first wait. Routines stop when this behaviour is
    // disabled or destroyed. Starting on an inactive behaviour logs and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
};

}  // namespace engine
