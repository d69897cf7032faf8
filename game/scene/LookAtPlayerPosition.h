#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// Keeps its object turned towards the player's eyes (a price sign, a name plate).
class LookAtPlayerPosition : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtPlayerPosition)
public:
    void Update() override;

private:
    // What the last turn was worked out from: while the eyes, the sign and its parent stay
    // where they were and nothing else turned the sign, the turn would give the same rotation.
    bool turned_ = false;
    glm::vec3 lastEyes_{0.f};
    glm::vec3 lastPosition_{0.f};
    glm::quat lastParentRotation_{1.f, 0.f, 0.f, 0.f};
    glm::quat lastLocalRotation_{1.f, 0.f, 0.f, 0.f};
};
