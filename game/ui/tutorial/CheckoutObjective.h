#pragma once
#include "game/ui/tutorial/PlayerObjective.h"

// Done when the store has served a number of customers in all (the game's total).
class CheckoutObjective : public PlayerObjective {
    ENGINE_COMPONENT(CheckoutObjective)
public:
    static void Reflect(engine::TypeBuilder<CheckoutObjective>& t);

    int CheckoutsNumber = 20;

    void SetActive() override;
    void HandleDone() override;
    std::string GetDesctiption() override;
    void OnCheckoutDone();
};
