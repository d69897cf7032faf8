/*
 * The texts and the licence state are refreshed separately: UpdateData for language,
 * UpdateAvailable for ownership.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/IUpdatable.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class FuelOrderData;

// One fuel delivery of the shop's list: shown as orderable once its supplier's licence is owned.
class BuyFuelOrderEntry : public engine::Behaviour, public IUpdatable {
    ENGINE_COMPONENT(BuyFuelOrderEntry)
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Desc;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> RequiredLicense;
    // UpdateAvailable gives these two groups opposite states, so a set pair has one showing.
    engine::Ref<engine::GameObject> ownedLicenseGroup;
    engine::Ref<engine::GameObject> notOwnedLicenseGroup;
    // Set by Init and not deleted here; while it is null, the updates do nothing and a click
    // orders nothing.
    FuelOrderData* fuelOrderData = nullptr;
    static constexpr const char* kWillNotFitKey = "UI_FUEL_DELIVERY_WILL_NOT_FIT";
    static constexpr float kWarningSeconds = 4.f;

    static void Reflect(engine::TypeBuilder<BuyFuelOrderEntry>& t);

    void Init(IBuyable* buy) override;
    // Rechecks the licence alone; the texts do not depend on it being owned.
    void UpdateState() override { UpdateAvailable(); }
    void UpdateData();
    void UpdateAvailable();
    void OnBuyClick();
    void OnEnable() override;
    void OnDisable() override;

private:
    void WarnIfItWillNotFit();
};
