/*
 * Completes the step on the first section purchase the store reports while the step is active. The
 * store is reached through Environment both to subscribe and to unsubscribe, and when either is
 * absent that part is skipped.
 */
#include "game/ui/tutorial/NewSectionObjective.h"

#include "game/store/Environment.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(NewSectionObjective);

void NewSectionObjective::SetActive() {
    PlayerObjective::SetActive();
    if (Supermarket* store = (Environment::Instance ? Environment::Instance->Supermarket.Get() : nullptr)) {
        engine::Ref<NewSectionObjective> self(this);
        store->OnNewSectionBought.Subscribe(this, [self] {
            if (self && !self->stepCompleted) self->Complete();
        });
    }
}

void NewSectionObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (Supermarket* store = (Environment::Instance ? Environment::Instance->Supermarket.Get() : nullptr)) store->OnNewSectionBought.UnsubscribeAll(this);
}
