#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

// Not built yet: the first-person body. Stands in as a body that is put on the spot at once.
class PlayerObject : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerObject)
public:
    bool inputLocked = false;
    void MoveTo(engine::Transform* target);
};
