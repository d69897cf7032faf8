/*
 * Declares a shop row that is bound to a buyable through Init and then refreshed in two parts:
 * UpdateData for texts and colours, UpdateAvailable for the state shown.
 */
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/IUpdatable.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class GasPumpUpgrade;

// One row of the shop's pump upgrades: name, price and requirements, and one of three states
// (requirements unmet, buyable, owned).
class GasPumpUpgradeEntry : public engine::Behaviour, public IUpdatable {
    ENGINE_COMPONENT(GasPumpUpgradeEntry)
public:
    engine::Ref<engine::Text> Name;
    std::vector<engine::Ref<engine::Text>> Desc;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> RequiredLicense;
    engine::Ref<engine::Text> RequiredStoreLevel;
    engine::Ref<engine::Text> RequiredGasPumpUpgrade;
    engine::Color goodColor{0.2f, 0.8f, 0.3f, 1.f};
    engine::Color badColor{0.9f, 0.2f, 0.2f, 1.f};
    // Shown when IsAvailableToBuy holds, which covers store level and required pumps as well as
    // licences; notOwnedLicenseGroup is its opposite.
    engine::Ref<engine::GameObject> ownedLicenseGroup;
    engine::Ref<engine::GameObject> notOwnedLicenseGroup;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> ownedLabel;
    // Null until Init binds a pump upgrade; the row does not delete it.
    GasPumpUpgrade* gasPumpUpgrade = nullptr;

    static void Reflect(engine::TypeBuilder<GasPumpUpgradeEntry>& t);

    void Init(IBuyable* buy) override;
    // Switches groups only; requirement colours need UpdateData.
    void UpdateState() override { UpdateAvailable(); }
    void UpdateData();
    void UpdateAvailable();
    void OnBuyClick();
    void OnEnable() override;
    void OnDisable() override;
};
