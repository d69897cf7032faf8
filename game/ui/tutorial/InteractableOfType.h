#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/tutorial/InteractObjective.h"

namespace engine {
class Transform;
}

// Done when the player interacts with any object of a class found under a parent when the step
// starts (the delivered box).
class InteractableOfType : public InteractObjective {
    ENGINE_COMPONENT(InteractableOfType)
public:
    static void Reflect(engine::TypeBuilder<InteractableOfType>& t);

    engine::Ref<engine::Transform> Parent;
    std::string typeName = "Cardbox";  // the "TypeName" of the scene

    void SetActive() override;
};
