#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/station/HelpTypes.h"

namespace engine {
class Transform;
}
class ClientCar;
class FuelType;
class GasPump;
class GasPumpUpgrade;

// The forecourt: the pumps and which of them stand (by the unlocked upgrades), their low-fuel
// signs, the pump upgrades of the shop, and the registry of car clients who wait for the player.
class GasPumpsManager : public Singleton<GasPumpsManager> {
    ENGINE_COMPONENT(GasPumpsManager)
public:
    // A new client may need help only while fewer than this many wait.
    static constexpr int MaxHelpNeedClientsOneTime = 2;

    static inline engine::Event<HelpTypes> HelpNeededClientsChanged;
    static inline engine::Event<> GasPumpUpgrade;

    engine::Ref<engine::Transform> gasPumpsContainer;
    std::vector<::GasPumpUpgrade*> gasPumpUpgrades;
    std::vector<engine::Ref<GasPump>> gasPumps;
    std::map<HelpTypes, std::set<ClientCar*>> helpNeededClients;

    static void Reflect(engine::TypeBuilder<GasPumpsManager>& t);

    void Awake() override;
    void OnDestroy() override;
    const std::vector<::GasPumpUpgrade*>& GasPumpUpgrades() const { return gasPumpUpgrades; }

    void Init();
    int GetLevelForFuelType(const FuelType* fuelType) const;
    void UnlockFirstGasPumpOfType(const FuelType* fuelType);
    void UnlockUpgrade(::GasPumpUpgrade* upgrade, bool notify);
    void UpdateGasPumpsActive();
    std::vector<GasPump*> GetFreeGasPumps() const;
    std::vector<GasPump*> GetActiveGasPumps() const;

    void AddClientToHelpNeeded(ClientCar* clientCar, HelpTypes helpTypes);
    void RemoveClientFromHelpNeeded(ClientCar* clientCar);
    int GetClientsHelpNeededCount(HelpTypes type) const;
    int GetClientsHelpNeededCountTotal() const;

    void RefreshGasPumpUpgrades();
    void RefreshGasPumpUpgrades(FuelType*) { RefreshGasPumpUpgrades(); }
    void FuelCisternOnFillAmountChanged(FuelType* fuelType);

private:
    void Detach();
};
