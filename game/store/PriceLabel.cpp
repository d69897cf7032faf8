/*
 * Shows a price as text and answers taps on it. A tap runs the override if one is set, and
 * otherwise opens the price editor for the kind the linked shelf holds.
 */
#include "game/store/PriceLabel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/store/Shelf.h"

ENGINE_REGISTER_COMPONENT(PriceLabel);

void PriceLabel::Reflect(engine::TypeBuilder<PriceLabel>& t) {
    t.Inherit<Interactable>();
    t.Field("Price", &PriceLabel::Price);
    t.Field("collid", &PriceLabel::collid);
}

void PriceLabel::Init(Shelf* shelf) { currentShelf = shelf; }

void PriceLabel::SetColliderEnabled(bool flag) {
    // Looked up once, and only when no collider was authored.
    if (!collid) collid = GetComponentInChildren<engine::Collider>(true);
    if (engine::Collider* c = collid.Get()) c->SetEnabled(flag);
}

void PriceLabel::UpdatePrice(float price) {
    if (!Price) return;
    Price->SetText(price > 0.f ? fmt::format("${:.2f}", price) : std::string("-"));
}

void PriceLabel::OnInteractionAction(InteractionSystem*) {
    if (OverridenOnInteractionAction) {
        OverridenOnInteractionAction();
        return;
    }
    GameManager* gm = GameManager::Instance;
    // An empty shelf has no kind to price, so the tap does nothing.
    if (gm && currentShelf && currentShelf->currentProductType) gm->ShowPriceChangeLabel(currentShelf->currentProductType);
}
