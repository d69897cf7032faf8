#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Button.h"
#include "game/ui/tutorial/PlayerObjective.h"

// Done when any of a list of interface buttons is pressed; the hand points at one of them.
class PressButtonObjective : public PlayerObjective {
    ENGINE_COMPONENT(PressButtonObjective)
public:
    static void Reflect(engine::TypeBuilder<PressButtonObjective>& t);

    std::vector<engine::Ref<engine::Button>> ButtonsToCheck;
    int ButtonIndexToFocus = -1;
    glm::vec3 HandShift{0.f};
    glm::vec3 HandRotation{0.f};

    void SetActive() override;
    void HandleDone() override;

protected:
    void OnButtonClicked();

private:
    std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> listeners_;
};
