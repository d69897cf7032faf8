/*
 * Moves a product between spots, hands and counter with tweens, and handles the tap that scans it.
 * Start makes it untappable; SetReadyForCheckout ties it to a checkout, which the tap handler
 * needs, and may make it tappable at once or leave that to SetCanBeScanned.
 */
#include "game/store/ShopProduct.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Checkout.h"
#include "game/store/ProductData.h"

ENGINE_REGISTER_COMPONENT(ShopProduct);

void ShopProduct::Reflect(engine::TypeBuilder<ShopProduct>& t) {
    t.Inherit<Interactable>();
    t.Field("jumpTime", &ShopProduct::jumpTime);
    t.Field("productData", &ShopProduct::productData);
}

void ShopProduct::Start() { CanInteract = false; }

engine::Collider* ShopProduct::Collider() {
    // Looked up on first use and kept; still null when the product has no collider, so callers
    // check.
    if (!collid) collid = GetComponentInChildren<engine::Collider>(true);
    return collid.Get();
}

void ShopProduct::PlaceOnSpot(engine::Transform* spot, float jumpHeight, bool immediate) {
    if (!spot) return;
    // Keeps the world pose, so the hop starts from where the product is now.
    transform()->SetParent(spot, true);
    if (immediate) {
        transform()->SetPositionAndRotation(spot->position(), spot->rotation());
        return;
    }
    engine::tween::Jump(transform(), spot->position(), jumpHeight, 1, jumpTime);
    engine::tween::Rotate(transform(), spot->eulerAngles(), jumpTime);
}

void ShopProduct::SetCurrentPrice() {
    // Copies the price, so later price changes do not reach a product already taken. Without data
    // the old value stays.
    if (productData) currentPrice = productData->MyStorePrice();
}

void ShopProduct::MoveTo(engine::Transform* target, float time, bool hideOnEnd) {
    if (!target) return;
    shouldHide = hideOnEnd;
    engine::Ref<ShopProduct> self(this);
    // The flag is read when the move ends, so a later MoveTo also decides whether an earlier,
    // still running one hides the product. The Ref covers a product destroyed on the way.
    engine::tween::Move(transform(), target->position(), time).OnComplete([self] {
        if (ShopProduct* p = self.Get(); p && p->shouldHide) p->gameObject()->SetActive(false);
    });
    engine::tween::Rotate(transform(), target->eulerAngles(), time);
}

void ShopProduct::SetReadyForCheckout(Checkout* checkout, bool canBeScanned) {
    if (engine::Collider* c = Collider()) c->SetEnabled(true);
    if (canBeScanned) {
        CanInteract = true;
        ShowOutline(true);
    }
    myCheckout = checkout;
}

void ShopProduct::SetCanBeScanned(bool flag) {
    CanInteract = flag;
    ShowOutline(flag);
    if (!flag) ReadyForInteraction = false;
}

void ShopProduct::OnInteractionAction(InteractionSystem* sourceContext) {
    InteractionSystem* hands = sourceContext ? sourceContext : InteractionSystem::Instance.Get();
    Checkout* checkout = myCheckout.Get();
    if (!hands || !checkout || !hands->CanScanProduct(checkout)) return;
    // Switched off before the half-second flight to the bag, during which the product still
    // exists. A refused scan returns earlier and leaves it tappable.
    CanInteract = false;
    ShowOutline(false);
    ReadyForInteraction = false;
    if (engine::Transform* bag = checkout->BagPosition()) {
        engine::Ref<engine::GameObject> me(gameObject());
        engine::tween::Move(transform(), bag->position(), kScanSeconds).OnComplete([me] {
            if (engine::GameObject* g = me.Get()) engine::Destroy(g);
        });
        engine::tween::Rotate(transform(), bag->eulerAngles(), kScanSeconds);
    } else {
        engine::Destroy(gameObject());
    }
    checkout->OnProductScanned(this);
}
