#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel3D.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class Shelf;

// A shelf's price tag: shows the sell price of what the shelf holds; a tap opens the price
// editor (or runs the override a station tag sets).
class PriceLabel : public Interactable {
    ENGINE_COMPONENT(PriceLabel)
public:
    engine::Ref<engine::TextLabel3D> Price;
    engine::Ref<Shelf> currentShelf;
    engine::Ref<engine::Collider> collid;
    std::function<void()> OverridenOnInteractionAction;

    static void Reflect(engine::TypeBuilder<PriceLabel>& t);

    void Init(Shelf* shelf);
    void SetColliderEnabled(bool flag);
    // "$" and the price with two decimals; "-" for 0 or below.
    void UpdatePrice(float price);

    void OnInteractionAction(InteractionSystem* sourceContext) override;
};
