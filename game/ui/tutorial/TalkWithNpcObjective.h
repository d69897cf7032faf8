#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/ui/tutorial/PlayerObjective.h"

class TalkableClient;

// Done when the player has talked to a character to the end of its dialogue.
class TalkWithNpcObjective : public PlayerObjective {
    ENGINE_COMPONENT(TalkWithNpcObjective)
public:
    static void Reflect(engine::TypeBuilder<TalkWithNpcObjective>& t);

    engine::Ref<TalkableClient> talkableClient;
    bool ShowArrow = true;
    bool HideArrowOnInteraction = false;
    glm::vec3 ArrowPosDiff{0.f, 0.2f, 0.f};
    bool ForceUseTargetTransformPosition = false;

    void SetActive() override;
    void HandleDone() override;
    void OnCompletedAndInactiveStep() override;
};
