#pragma once
#include "engine/core/Behaviour.h"

// Not built yet: the store building. Stands in as a building that never changes.
class Supermarket : public engine::Behaviour {
    ENGINE_COMPONENT(Supermarket)
public:
    void UpdateSize(bool immediate, bool updateNavMesh);
    void Close();
};
