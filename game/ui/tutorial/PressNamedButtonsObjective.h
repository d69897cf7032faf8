#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/tutorial/PressButtonObjective.h"

namespace engine {
class Transform;
}

// Done when any button whose name starts with a prefix, found under a parent when the step
// starts, is pressed (the shop's add-to-cart buttons).
class PressNamedButtonsObjective : public PressButtonObjective {
    ENGINE_COMPONENT(PressNamedButtonsObjective)
public:
    static void Reflect(engine::TypeBuilder<PressNamedButtonsObjective>& t);

    engine::Ref<engine::Transform> parent;
    std::string ButtonsName = "AddToCartButton";

    void SetActive() override;
};
