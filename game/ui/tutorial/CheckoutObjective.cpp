/*
 * Follows the saved checkout total and completes the step once it reaches CheckoutsNumber. The
 * count is not kept here, so checkouts made before the step began are included.
 */
#include "game/ui/tutorial/CheckoutObjective.h"

#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(CheckoutObjective);

void CheckoutObjective::Reflect(engine::TypeBuilder<CheckoutObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("CheckoutsNumber", &CheckoutObjective::CheckoutsNumber);
}

void CheckoutObjective::SetActive() {
    PlayerObjective::SetActive();
    if (GameManager* game = GameManager::Instance) {
        engine::Ref<CheckoutObjective> self(this);
        game->OnCheckoutDone.Subscribe(this, [self] {
            if (self) self->OnCheckoutDone();
        });
    }
}

// The flag is set before the tutorial is told, and the tutorial is told after every checkout, even
// below the target. With a target of 20, a total of 19 only notifies, while 20 also completes.
void CheckoutObjective::OnCheckoutDone() {
    DataSaver* saver = DataSaver::Instance;
    if (saver && saver->GetCheckouts() >= CheckoutsNumber) stepCompleted = true;
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->NotifyObjetiveChanged();
}

void CheckoutObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (GameManager* game = GameManager::Instance) game->OnCheckoutDone.UnsubscribeAll(this);
}

// Without a saver the progress reads as 0, for example "0/20" after the localized text.
std::string CheckoutObjective::GetDesctiption() {
    DataSaver* saver = DataSaver::Instance;
    const int done = saver ? saver->GetCheckouts() : 0;
    return LocalizationManager::GetLocalizedString(description) + " " + std::to_string(done) + "/" + std::to_string(CheckoutsNumber);
}
