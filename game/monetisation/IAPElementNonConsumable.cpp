#include "game/monetisation/IAPElementNonConsumable.h"

#include "engine/core/GameObject.h"
#include "engine/scene/EnumRegistry.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/IAPsManager.h"

ENGINE_REGISTER_COMPONENT(IAPElementNonConsumable);
ENGINE_REGISTER_ENUM(ProductsNonConsumable, {{"REMOVE_ADS", ProductsNonConsumable::REMOVE_ADS}});

void IAPElementNonConsumable::Reflect(engine::TypeBuilder<IAPElementNonConsumable>& t) {
    t.Inherit<IAPElementGeneral>();
    t.Field("ProductId", &IAPElementNonConsumable::ProductId);
}

void IAPElementNonConsumable::Awake() {
    // An item first created after the save was loaded (a page woken on first show) would wait for
    // a load that never comes again: it would neither hide nor hear of a later purchase.
    DataSaver* saver = DataSaver::Instance;
    if (saver && saver->IsDataLoaded()) {
        OnDataLoaded();
        return;
    }
    engine::Ref<IAPElementNonConsumable> self(this);
    DataSaver::OnDataLoaded.Subscribe(this, [self] {
        if (self) self->OnDataLoaded();
    });
}

void IAPElementNonConsumable::OnDataLoaded() {
    if (ProductWasBought()) {
        gameObject()->SetActive(false);
        return;
    }
    IAPsManager* iaps = IAPsManager::Instance;
    if (!iaps) return;
    engine::Ref<IAPElementNonConsumable> self(this);
    iaps->OnNonConsumableBought.Subscribe(this, [self](ProductsNonConsumable product) {
        if (self) self->ProductBought(product);
    });
}

bool IAPElementNonConsumable::ProductWasBought() const {
    if (ProductId != ProductsNonConsumable::REMOVE_ADS) return false;
    DataSaver* saver = DataSaver::Instance;
    return saver && !saver->HasAds();
}

void IAPElementNonConsumable::ProductBought(ProductsNonConsumable product) {
    if (product == ProductId) gameObject()->SetActive(false);
}
