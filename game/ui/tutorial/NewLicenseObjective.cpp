/*
 * Completes the step on the first licence purchase reported by the product manager while the step
 * is active; which licence it was is ignored. The stepCompleted check stops further purchases from
 * notifying the tutorial again.
 */
#include "game/ui/tutorial/NewLicenseObjective.h"

#include "game/store/ProductManager.h"

ENGINE_REGISTER_COMPONENT(NewLicenseObjective);

void NewLicenseObjective::SetActive() {
    PlayerObjective::SetActive();
    if (ProductManager* products = ProductManager::Instance) {
        engine::Ref<NewLicenseObjective> self(this);
        products->OnNewLicenseBought.Subscribe(this, [self](ProductLicenseData*) {
            if (self && !self->stepCompleted) self->Complete();
        });
    }
}

void NewLicenseObjective::HandleDone() {
    PlayerObjective::HandleDone();
    if (ProductManager* products = ProductManager::Instance) products->OnNewLicenseBought.UnsubscribeAll(this);
}
