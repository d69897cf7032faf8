#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Component;
}

// One step of the first-run tutorial: its description, whether it is done, and the scene events
// raised when it becomes current, when it is completed, and when a later run skips it.
class PlayerObjective : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerObjective)
public:
    static void Reflect(engine::TypeBuilder<PlayerObjective>& t);

    std::string description;
    bool stepCompleted = false;
    bool TutorialObjective = true;
    engine::SceneEvent OnStepActivate;
    engine::SceneEvent OnStepBecameCompleted;
    engine::SceneEvent OnInactiveStep;

    virtual void SetActive();
    virtual void HandleDone();
    virtual std::string GetDesctiption();
    virtual bool IsCompleted() { return stepCompleted; }
    virtual void OnCompletedAndInactiveStep();

    // Whether a component is of the game class named `typeName` (or derives from it), for the
    // steps that look for objects by class name ("Cardbox").
    static bool ComponentIsOfType(engine::Component* component, const std::string& typeName);

protected:
    // Marks the step done and tells the tutorial.
    void Complete();
};
