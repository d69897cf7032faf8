/*
 * Labels a money button and, when clicked, adds its note or coin to the change at the current
 * checkout. Without a current checkout a click does nothing.
 */
#include "game/ui/ChangeButton.h"

#include "engine/ui/Text.h"
#include "game/core/SoundEngine.h"
#include "game/store/Checkout.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(ChangeButton);

void ChangeButton::Reflect(engine::TypeBuilder<ChangeButton>& t) {
    t.Field("ChangeVal", &ChangeButton::ChangeVal)
        .Field("Dollars", &ChangeButton::Dollars)
        .Field("Label", &ChangeButton::Label)
        .Field("MoneyPrefab", &ChangeButton::MoneyPrefab);
    t.Method("GiveChange", &ChangeButton::GiveChange);
}

void ChangeButton::Start() {
    // A value of 5 reads "$5" as dollars and "5C" as cents.
    if (Label) Label->SetText(Dollars ? "$" + std::to_string(ChangeVal) : std::to_string(ChangeVal) + "C");
}

void ChangeButton::GiveChange() {
    Checkout* till = GiveChangeScreen::CurrentCheckout();
    if (!till) return;
    // The limit is checked before adding, so a refused click adds no money and plays no money
    // sound.
    if (!till->CanGiveMoreChange()) {
        if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->ShowInteractionError(ErrorHint::ToMuchChange, false);
        return;
    }
    till->AddMoreChange(MoneyPrefab.Get(), GetChangeValue());
    if (SoundEngine* sound = SoundEngine::Instance)
        sound->PlayPlayerEffect(Dollars ? PlayerEffect::BILL : PlayerEffect::COIN);
}
