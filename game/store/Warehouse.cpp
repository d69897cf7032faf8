/*
 * Takes in boxes that enter the trigger: the box is marked removed, its products are booked with
 * DataSaver, and it shrinks away before being destroyed. The booking happens at once, so the stock
 * does not depend on the animation finishing. Interaction is separate and just opens the warehouse
 * screen.
 */
#include "game/store/Warehouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Cardbox.h"
#include "game/store/ProductData.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(Warehouse);

void Warehouse::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* box = other->GetComponentInParent<Cardbox>(true);
    // Each box is taken once, whichever of its colliders (its own, its products') comes first,
    // and never out of the player's hand.
    if (!box || box->IsRemoved() || box->grabbed) return;
    box->MarkRemoved();
    for (engine::Collider* c : box->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    // An empty box books nothing but is still swallowed.
    if (box->HasProducts() && box->prod)
        if (DataSaver* saver = DataSaver::Instance) saver->AddWarehouseProduct(box->prod->productId, box->GetProductsNumber());
    // The box may be destroyed by other code during the 0.15 s shrink, so the callback holds a
    // reference and tests it instead of keeping a raw pointer.
    engine::Ref<engine::GameObject> boxObject(box->gameObject());
    engine::tween::Scale(box->transform(), 0.f, kSwallowSeconds).OnComplete([boxObject] {
        if (engine::GameObject* g = boxObject.Get()) {
            engine::tween::KillAll(g->transform());
            engine::Destroy(g);
        }
    });
}

void Warehouse::OnInteractionAction(InteractionSystem*) {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->mainUIManager) gm->mainUIManager->ShowWarehouse();
}
