#pragma once
#include "game/ui/BaseUIScreen.h"

class Checkout;

// The full-screen change panel: change buttons put notes and coins on the till's tray, reset
// takes them back, confirm settles the cash payment.
class GiveChangeScreen : public BaseUIScreen {
    ENGINE_COMPONENT(GiveChangeScreen)
public:
    static void Reflect(engine::TypeBuilder<GiveChangeScreen>& t);
    void Show() override;
    void ResetChange();
    void CofirmChange();

    // The till the player stands at, or none.
    static Checkout* CurrentCheckout();
};
