#pragma once
#include "game/ui/tutorial/PlayerObjective.h"

// Done when any store section is bought.
class NewSectionObjective : public PlayerObjective {
    ENGINE_COMPONENT(NewSectionObjective)
public:
    static void Reflect(engine::TypeBuilder<NewSectionObjective>& t) { t.Inherit<PlayerObjective>(); }
    void SetActive() override;
    void HandleDone() override;
};
