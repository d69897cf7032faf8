#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class ProductData;
class Checkout;

// A product as a scene object: in a box, on a shelf, in a customer's hands, on the counter
// (where the player scans it). It is tappable only on the counter.
class ShopProduct : public Interactable {
    ENGINE_COMPONENT(ShopProduct)
public:
    float jumpTime = 0.5f;
    float currentPrice = 0.f;  // the price fixed when a customer takes it
    ::ProductData* productData = nullptr;
    bool shouldHide = false;
    engine::Ref<engine::Collider> collid;
    engine::Ref<Checkout> myCheckout;

    static constexpr float kScanSeconds = 0.5f;

    static void Reflect(engine::TypeBuilder<ShopProduct>& t);
    void Start() override;

    ::ProductData* ProductData() const { return productData; }
    void ProductData(::ProductData* data) { productData = data; }
    engine::Collider* Collider();

    // On the spot's place at once, or with a hop of `jumpHeight`; a child of the spot either way.
    void PlaceOnSpot(engine::Transform* spot, float jumpHeight, bool immediate);
    void SetCurrentPrice();
    float GetCurrentPrice() const { return currentPrice; }
    void MoveTo(engine::Transform* target, float time, bool hideOnEnd);
    void SetReadyForCheckout(Checkout* checkout, bool canBeScanned);
    void SetCanBeScanned(bool flag);

    void OnInteractionAction(InteractionSystem* sourceContext) override;
};
