/*
 * Starts the station in one pass when the initialization event fires, then asks for drive-in
 * clients on every frame. InitStation first initializes the managers that exist, then collects
 * their licences, orders and upgrades for the shop pages. The initialized flag ties the two halves
 * together: it blocks a second start-up and holds back client spawning until the first has begun.
 */
#include "game/station/StationManager.h"

#include "game/core/GameManager.h"
#include "game/station/CisternsManager.h"
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/ClientCarManager.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/WashingStationsManager.h"
#include "game/station/StationShop.h"

ENGINE_REGISTER_COMPONENT(StationManager);

void StationManager::Awake() {
    Singleton<StationManager>::Awake();
    if (!IsInstance()) return;
    GameManager::OnStationInitialization.Subscribe(this, [this] { InitStation(); });
}

void StationManager::InitStation() {
    if (initialized) return;
    // Set before the work rather than after it, so a repeated event or a call made from within one
    // of the Init methods returns at once.
    initialized = true;
    if (CisternsManager* cisterns = CisternsManager::Instance) cisterns->Init();
    if (GasPumpsManager* pumps = GasPumpsManager::Instance) pumps->Init();
    if (WashingStationsManager* wash = WashingStationsManager::Instance) wash->Init();
    if (FuelOrdersManager* fuel = FuelOrdersManager::Instance) fuel->Init();
    if (CleaningFluidOrdersManager* fluid = CleaningFluidOrdersManager::Instance) fluid->Init();

    FuelSupplyManager* supply = FuelSupplyManager::Instance;
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    CleaningFluidOrdersManager* fluid = CleaningFluidOrdersManager::Instance;
    // Also links every fuel order to its licence, which the order entries read when they update.
    const std::vector<FuelOrderData*> orders = supply ? supply->LoadAllOrderProducts() : std::vector<FuelOrderData*>{};
    // A missing manager contributes an empty list, so the shop pages are still set up with
    // whatever the others supply.
    StationShop::InitLists(supply ? supply->LicensedFuelSupplies : std::vector<FuelSupplyLicenseData*>{}, orders,
                           pumps ? pumps->GasPumpUpgrades() : std::vector<GasPumpUpgrade*>{},
                           fluid ? fluid->CleaningFluidOrdersData() : std::vector<CleaningFluidOrderData*>{});
}

void StationManager::Update() {
    GameManager* game = GameManager::Instance;
    if (!initialized || !game || game->ShouldStart) return;
    if (ClientCarManager* cars = ClientCarManager::Instance) cars->SpawnClients();
}
