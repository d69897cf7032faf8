/*
 * Fills the price labels of the bank items below this object. Start collects the items once, then
 * refreshes them when the manager reports the products ready, or at once if the store is already
 * up. UpdateState asks the purchaser for each price by the item's product.
 */
#include "game/monetisation/IAPsListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/monetisation/IAPElementGeneral.h"
#include "game/monetisation/IAPsManager.h"
#include "game/monetisation/Purchaser.h"

ENGINE_REGISTER_COMPONENT(IAPsListView);

void IAPsListView::Start() {
    elements.clear();
    for (IAPElementGeneral* e : GetComponentsInChildren<IAPElementGeneral>(false)) elements.emplace_back(e);
    IAPsManager* iaps = IAPsManager::Instance;
    if (!iaps) return;
    engine::Ref<IAPsListView> self(this);
    iaps->OnProductsInited.Subscribe(this, [self] {
        if (self) self->UpdateState();
    });
    // The bank is usually first opened long after the store started: without this its prices
    // would stay "?" for the whole run.
    if (iaps->purchaser && iaps->purchaser->IsInitialized()) UpdateState();
}

void IAPsListView::UpdateState() {
    IAPsManager* iaps = IAPsManager::Instance;
    if (!iaps || !iaps->purchaser) return;
    engine::Log::Info("IAP list view refreshing " + std::to_string(elements.size()) + " items");
    for (auto& ref : elements) {
        // An item destroyed since Start comes back null and is passed over; a video offer has no
        // store price.
        IAPElementGeneral* e = ref.Get();
        if (!e || e->isVideo) continue;
        if (e->IsConsumable()) {
            const std::string price = iaps->purchaser->getProductPrice(e->GetProductConsumable());
            engine::Log::Info("Got product price " + price + " " + ProductsConsumableName(e->GetProductConsumable()));
            e->UpdatePrice(price);
        } else {
            // A product without a price yields nullopt, written as an empty text like the one the
            // consumable lookup returns.
            e->UpdatePrice(iaps->purchaser->getProductPrice(e->GetProductNonConsumable()).value_or(std::string()));
        }
    }
}
