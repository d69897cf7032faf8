#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/tutorial/PlayerObjective.h"

class Interactable;
namespace engine {
class GameObject;
}

// Done when the player interacts with any of a list of objects; an arrow points at the first.
class InteractObjective : public PlayerObjective {
    ENGINE_COMPONENT(InteractObjective)
public:
    static void Reflect(engine::TypeBuilder<InteractObjective>& t);

    std::vector<engine::Ref<Interactable>> InteractObjects;
    glm::vec3 ArrowPosDiff{0.f, 0.2f, 0.f};
    bool ShowArrow = true;
    bool ForceUseTargetTransformPosition = false;

    void SetActive() override;
    void HandleDone() override;

    static glm::vec3 GetArrowPos(Interactable* obj, bool forceUseTargetTransformPosition, glm::vec3 arrowPosDiff);
    static engine::Bounds getBounds(engine::GameObject* obj);
    static engine::Bounds getRenderBounds(engine::GameObject* obj);

protected:
    void OnInteracted();
};
