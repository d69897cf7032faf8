/*
 * Lets the player take a customer's payment with one tap. Init ties the object to its client, and
 * the tap then reports a card or a cash payment to that client.
 */
#include "game/store/PaymentObject.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/store/StoreClient.h"

ENGINE_REGISTER_COMPONENT(PaymentObject);
ENGINE_REGISTER_ENUM(CheckoutType, {{"Cash", CheckoutType::Cash}, {"Card", CheckoutType::Card}});

PaymentObject::PaymentObject() {
    needOutline = true;
    autoLoseFocusOnInteraction = true;
    longClickTime = 1.5f;
    CanInteract = true;
}

void PaymentObject::Reflect(engine::TypeBuilder<PaymentObject>& t) {
    t.Inherit<Interactable>();
    t.Field("PaymentType", &PaymentObject::PaymentType);
}

void PaymentObject::Init(StoreClient* client, bool mobilePayment) {
    storeClient = client;
    if (needOutline) ShowOutline(true);
    isMobilePayment = mobilePayment;
}

void PaymentObject::OnInteractionAction(InteractionSystem*) {
    // A second tap (the card stays in reach at the terminal, the cash shrinks for 0.4 s) would
    // pay the sale again.
    if (!CanInteract) return;
    CanInteract = false;
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    StoreClient* client = storeClient.Get();
    if (PaymentType == CheckoutType::Card) {
        // The card branch returns without destroying anything, so the card object outlives the tap
        // with its colliders off.
        ShowOutline(false);
        if (client) client->PayByCard(transform());
        return;
    }
    // The shrink ends at 0.3 s and the object goes at 0.4 s, so the tween never outlives its
    // transform.
    engine::tween::Scale(transform(), 0.f, 0.3f);
    if (client) client->PayByCash(isMobilePayment);
    engine::Destroy(gameObject(), 0.4f);
}
