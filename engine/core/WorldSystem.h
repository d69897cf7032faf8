#pragma once

namespace engine {

class Object;

// An engine service that lives in one World and takes part in its frame (physics, navigation,
// tweens, input, HTTP polling...). Reach it with World::GetSystem<T>().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    // Start of the frame, before any component runs (input devices, network polling).
    virtual void BeginFrame(float unscaledDeltaTime) {}
    // Each fixed step, before FixedUpdate (physics simulation).
    virtual void FixedStep(float fixedDeltaTime) {}
    // Each fixed step, right after the simulation (contact callbacks).
    virtual void AfterFixedStep(float fixedDeltaTime) {}
    // After Update and the routines (tweens, agents).
    virtual void Update(float deltaTime) {}
    // After LateUpdate and end-of-frame destruction.
    virtual void EndFrame() {}
    // A component or game object is about to be freed.
    virtual void OnObjectDestroyed(Object* object) {}
};

}  // namespace engine
