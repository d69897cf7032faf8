/*
 * A shop row whose texts come from one order; Init must run before a click can buy anything.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/IUpdatable.h"

namespace engine {
class Text;
}
class CleaningFluidOrderData;

// One cleaning-fluid delivery of the shop's list; always orderable while the stock has room.
class BuyCleaningFluidOrderEntry : public engine::Behaviour, public IUpdatable {
    ENGINE_COMPONENT(BuyCleaningFluidOrderEntry)
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Desc;
    engine::Ref<engine::Text> Price;
    // Set by Init and not deleted here; null means there is nothing to show or buy.
    CleaningFluidOrderData* orderData = nullptr;

    static void Reflect(engine::TypeBuilder<BuyCleaningFluidOrderEntry>& t);

    void Init(IBuyable* buy) override;
    // Nothing to refresh: stock, money and running deliveries are checked at the click instead.
    void UpdateState() override {}
    void UpdateData();
    void OnBuyClick();
    void OnEnable() override;
    void OnDisable() override;
};
