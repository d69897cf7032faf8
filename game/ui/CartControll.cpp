/*
 * Shows the cart's box count and total, and passes the two button clicks on to ProductManager.
 * UpdateContent is given its numbers by the caller; Buy and Clear act on the manager's current
 * cart and leave the labels alone.
 */
#include "game/ui/CartControll.h"

#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/store/ProductManager.h"
#include "game/store/StoreCart.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(CartControll);

void CartControll::Reflect(engine::TypeBuilder<CartControll>& t) {
    t.Field("Amount", &CartControll::Amount);
    t.Field("Price", &CartControll::Price);
    t.Method("Buy", &CartControll::Buy);
    t.Method("Clear", &CartControll::Clear);
}

namespace {
void Play(UIClipType clip) {
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(clip);
}
}  // namespace

void CartControll::UpdateContent(int amount, float price) {
    if (Price) Price->SetText(ShopText::Dollars2(price));
    if (Amount) Amount->SetText(ShopText::Count(amount));
}

// A refused purchase plays the wrong sound and leaves the shop open. Otherwise the cart is bought
// if it holds anything, and the game view returns.
void CartControll::Buy() {
    Play(UIClipType::CLICK);
    ProductManager* pm = ProductManager::Instance;
    if (!pm || !pm->CanBuyCurrentCart()) {
        Play(UIClipType::WRONG);
        return;
    }
    // A cart without boxes buys nothing: the shop just closes, and no purchase is counted (it
    // would lengthen every later delivery's wait).
    StoreCart* cart = pm->GetStoreCart();
    if (cart && cart->GetProductsCount() > 0) pm->BuyCurrentCart();
    if (GameManager* game = GameManager::Instance) game->ShowInGame();
}

// Clears without asking for confirmation; with no manager just the click is heard.
void CartControll::Clear() {
    Play(UIClipType::CLICK);
    if (ProductManager* pm = ProductManager::Instance) pm->ClearCurrentCart();
}
