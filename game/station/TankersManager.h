/*
 * Keeps a template and a list for each of the two truck kinds, with a matching create, query and
 * destroy method, so that a fuel delivery never counts as a cleaning-fluid one.
 */
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}
class Tanker;
class FuelCistern;
class FuelOrderData;
class WashingStation;
class CleaningFluidOrderData;

// Creates the delivery trucks from their templates, keeps the ones on the road, and removes them
// when they have driven off.
class TankersManager : public Singleton<TankersManager> {
    ENGINE_COMPONENT(TankersManager)
public:
    engine::Ref<engine::GameObject> tankerPrefab;
    engine::Ref<engine::GameObject> washingStationFillerPrefab;
    std::vector<engine::Ref<Tanker>> tankers;
    std::vector<engine::Ref<Tanker>> washingStationFillers;

    static void Reflect(engine::TypeBuilder<TankersManager>& t);

    // Returns null, with an error logged, when the template is missing or has no Tanker; callers
    // must check before using the truck.
    Tanker* CreateTankerAndStartHisMoveToCistern(FuelCistern* fuelCistern, FuelOrderData* fuelOrderData);
    Tanker* CreateWashingStationFillerAndStartHisMoveToWashingStation(WashingStation* washingStation,
                                                                      CleaningFluidOrderData* cleaningFluidOrderData);
    // Turns false when the last truck starts its way out, not when it is removed.
    bool HasAnyTankerIncomingOrTankingCistern() const;
    bool HasAnyWashingStationFillerIncomingOrTanking() const;
    void DestroyTanker(Tanker* tanker);
    void DestroyWashingStationFiller(Tanker* tanker);

private:
    Tanker* Create(engine::GameObject* prefab, std::vector<engine::Ref<Tanker>>& list);
};
