/*
 * Passes the change panel's reset and confirm presses on to the till that InteractionSystem
 * reports, looked up afresh each time so that the screen keeps no till pointer of its own. With no
 * till both presses do nothing. Confirming either closes the panel or leaves it open with a hint.
 */
#include "game/ui/GiveChangeScreen.h"

#include "game/player/InteractionSystem.h"
#include "game/store/Checkout.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(GiveChangeScreen);

void GiveChangeScreen::Reflect(engine::TypeBuilder<GiveChangeScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Method("ResetChange", &GiveChangeScreen::ResetChange);
    t.Method("CofirmChange", &GiveChangeScreen::CofirmChange);
}

void GiveChangeScreen::Show() { BaseUIScreen::Show(); }

Checkout* GiveChangeScreen::CurrentCheckout() {
    InteractionSystem* hands = InteractionSystem::Instance;
    return hands ? dynamic_cast<Checkout*>(hands->CurrentCheckout()) : nullptr;
}

void GiveChangeScreen::ResetChange() {
    if (Checkout* till = CurrentCheckout()) till->ResetChange();
}

void GiveChangeScreen::CofirmChange() {
    Checkout* till = CurrentCheckout();
    if (!till) return;
    int result = till->ConfirmChange();
    TutorialManager* tutorial = TutorialManager::Instance;
    // Results 1 and 2 keep the panel open so the player can correct the tray; any other value, 0
    // for instance, hides it.
    if (result == 1) {
        if (tutorial) tutorial->ShowInteractionError(ErrorHint::WrongChange, true);
    } else if (result == 2) {
        if (tutorial) tutorial->ShowInteractionError(ErrorHint::WrongChangeTooMuch, true);
    } else {
        Hide();
    }
}
