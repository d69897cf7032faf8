#pragma once
#include "engine/core/Behaviour.h"

// Keeps its object turned towards the player's eyes (a price sign, a name plate).
class LookAtPlayerPosition : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtPlayerPosition)
public:
    void Update() override;
};
