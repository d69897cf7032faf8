#pragma once
#include "game/ui/tutorial/PlayerObjective.h"

// Done when any product licence is bought.
class NewLicenseObjective : public PlayerObjective {
    ENGINE_COMPONENT(NewLicenseObjective)
public:
    static void Reflect(engine::TypeBuilder<NewLicenseObjective>& t) { t.Inherit<PlayerObjective>(); }
    void SetActive() override;
    void HandleDone() override;
};
