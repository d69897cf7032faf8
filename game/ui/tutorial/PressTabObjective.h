#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/views/ViewTab.h"
#include "game/ui/tutorial/PlayerObjective.h"

// Done when any of a list of tabs is clicked; the hand points at one of them.
class PressTabObjective : public PlayerObjective {
    ENGINE_COMPONENT(PressTabObjective)
public:
    static void Reflect(engine::TypeBuilder<PressTabObjective>& t);

    std::vector<engine::Ref<engine::ViewTab>> TabsToCheck;
    int TabIndexToFocus = -1;
    glm::vec3 HandShift{0.f};
    glm::vec3 HandRotation{0.f};

    void SetActive() override;
    void HandleDone() override;

private:
    void OnTabClicked();
    std::vector<std::pair<engine::Ref<engine::ViewTab>, engine::EventToken>> listeners_;
};
