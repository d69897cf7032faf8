/*
 * Builds trucks from two templates and tracks fuel trucks and cleaning-fluid trucks in separate
 * lists. Both kinds share Create, which lists a truck only once it is known to be usable, and the
 * matching start method then sends it off. A truck stays listed until its destroy method is
 * called, but the queries stop counting it as soon as it heads out.
 */
#include "game/station/TankersManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/station/Tanker.h"

ENGINE_REGISTER_COMPONENT(TankersManager);

void TankersManager::Reflect(engine::TypeBuilder<TankersManager>& t) {
    t.Field("tankerPrefab", &TankersManager::tankerPrefab);
    t.Field("washingStationFillerPrefab", &TankersManager::washingStationFillerPrefab);
}

namespace {
// With one truck Tanking and one MovingOutCity this is true; once both are MovingOutCity it is
// false, though both are still listed.
bool AnyOnTheWayOrUnloading(const std::vector<engine::Ref<Tanker>>& list) {
    return std::any_of(list.begin(), list.end(), [](const engine::Ref<Tanker>& t) {
        const Tanker* truck = t.Get();
        return truck && truck->State != TankerState::MovingOutCity;
    });
}

// Also sweeps out references whose truck no longer exists, so a null tanker still tidies the list.
void Forget(std::vector<engine::Ref<Tanker>>& list, Tanker* tanker) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const engine::Ref<Tanker>& t) { return !t || t.Get() == tanker; }),
               list.end());
}
}  // namespace

Tanker* TankersManager::Create(engine::GameObject* prefab, std::vector<engine::Ref<Tanker>>& list) {
    if (!prefab) {
        engine::Log::Error("No truck template to send");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab, transform());
    // The copy is switched on explicitly, so the template itself can be kept inactive in the
    // scene.
    copy->SetActive(true);
    Tanker* truck = copy->GetComponent<Tanker>();
    if (!truck) {
        engine::Log::Error("The truck template has no Tanker");
        // Without this the unusable copy would stay in the world with no list entry to remove it
        // by.
        engine::Destroy(copy);
        return nullptr;
    }
    list.emplace_back(truck);
    return truck;
}

Tanker* TankersManager::CreateTankerAndStartHisMoveToCistern(FuelCistern* fuelCistern, FuelOrderData* fuelOrderData) {
    Tanker* truck = Create(tankerPrefab.Get(), tankers);
    if (truck) truck->StartMoveToCistern(fuelCistern, fuelOrderData);
    return truck;
}

Tanker* TankersManager::CreateWashingStationFillerAndStartHisMoveToWashingStation(WashingStation* washingStation,
                                                                                   CleaningFluidOrderData* order) {
    Tanker* truck = Create(washingStationFillerPrefab.Get(), washingStationFillers);
    if (truck) truck->StartMoveToWashingStation(washingStation, order);
    return truck;
}

bool TankersManager::HasAnyTankerIncomingOrTankingCistern() const { return AnyOnTheWayOrUnloading(tankers); }
bool TankersManager::HasAnyWashingStationFillerIncomingOrTanking() const { return AnyOnTheWayOrUnloading(washingStationFillers); }

void TankersManager::DestroyTanker(Tanker* tanker) {
    // Taken off the list before it is destroyed, so the queries no longer count it. The truck must
    // be one from this list, as the other list is not searched.
    Forget(tankers, tanker);
    if (tanker) engine::Destroy(tanker->gameObject());
}

void TankersManager::DestroyWashingStationFiller(Tanker* tanker) {
    Forget(washingStationFillers, tanker);
    if (tanker) engine::Destroy(tanker->gameObject());
}
