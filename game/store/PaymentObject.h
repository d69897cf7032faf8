#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"
#include "game/store/CheckoutType.h"

class StoreClient;

// The cash or card a customer holds out; the player taps it to take the payment.
class PaymentObject : public Interactable {
    ENGINE_COMPONENT(PaymentObject)
public:
    CheckoutType PaymentType = CheckoutType::Cash;
    engine::Ref<StoreClient> storeClient;
    bool isMobilePayment = false;

    PaymentObject();
    static void Reflect(engine::TypeBuilder<PaymentObject>& t);

    void Init(StoreClient* client, bool mobilePayment);
    void OnInteractionAction(InteractionSystem* interactionSystem) override;
};
