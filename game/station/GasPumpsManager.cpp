/*
 * Decides which pumps stand, steers their low-fuel signs and keeps the lists of clients who need
 * help. Awake collects the pumps, then Init sets each one up and subscribes to level, licence,
 * cistern and fill events. Pump levels are derived from the saved upgrades on each request, so
 * UnlockUpgrade writes the save first and then reapplies the levels to the pumps.
 */
#include "game/station/GasPumpsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/store/Environment.h"
#include "game/store/Supermarket.h"
#include "game/station/StationShop.h"

ENGINE_REGISTER_COMPONENT(GasPumpsManager);

namespace {
// The low-fuel sign shows on a first-level pump while its fuel is this low or lower, at start-up
// and after every change alike.
constexpr float kLowFuelLevel = 1.f;

// Compares pointers, so a fuel must be the same object in the pump's list and in the query; pump
// must not be null.
bool Sells(const GasPump* pump, const FuelType* fuel) {
    return std::find(pump->FuelTypes.begin(), pump->FuelTypes.end(), fuel) != pump->FuelTypes.end();
}
}  // namespace

void GasPumpsManager::Reflect(engine::TypeBuilder<GasPumpsManager>& t) {
    t.Field("gasPumpsContainer", &GasPumpsManager::gasPumpsContainer);
    t.Field("gasPumpUpgrades", &GasPumpsManager::gasPumpUpgrades);
}

void GasPumpsManager::Awake() {
    Singleton<GasPumpsManager>::Awake();
    // An object that is not the singleton's instance stops here and collects no pumps.
    if (!IsInstance()) return;
    helpNeededClients[HelpTypes::WithFueling];
    helpNeededClients[HelpTypes::WithWashing];
    gasPumps.clear();
    if (engine::Transform* container = gasPumpsContainer.Get())
        for (GasPump* pump : container->gameObject()->GetComponentsInChildren<GasPump>(false)) gasPumps.emplace_back(pump);
}

void GasPumpsManager::OnDestroy() { Detach(); }

// Used by OnDestroy, as the handlers capture this, and by Init, so that a second Init does not
// leave each handler subscribed twice.
void GasPumpsManager::Detach() {
    GameManager::StoreLevelChanged.UnsubscribeAll(this);
    FuelSupplyManager::LicenseUnlocked.UnsubscribeAll(this);
    FuelSupplyManager::NewCisternUnlocked.UnsubscribeAll(this);
    FuelCistern::FillAmountChanged.UnsubscribeAll(this);
}

void GasPumpsManager::Init() {
    CisternsManager* cisterns = CisternsManager::Instance;
    for (const auto& ref : gasPumps) {
        GasPump* pump = ref.Get();
        if (!pump) continue;
        // The first fuel alone sets the pump's level, however many others it sells.
        pump->Init(GetLevelForFuelType(pump->FuelTypes.empty() ? nullptr : pump->FuelTypes[0]));
        bool sign = false;
        if (pump->Level == 0 && cisterns)
            for (FuelType* fuel : pump->FuelTypes)
                if (FuelCistern* c = cisterns->FindCisternWithFuelType(fuel); c && c->gameObject()->activeSelf()) {
                    // The first of the pump's fuels with an active cistern decides the sign, and
                    // the search ends there. A fill of 0.8 or exactly 1 shows it, 1.5 does not;
                    // pumps above the first level start without it.
                    sign = c->FillAmount() <= kLowFuelLevel;
                    break;
                }
        pump->SetLowFuelInfoActive(sign);
    }
    UpdateGasPumpsActive();
    Detach();
    GameManager::StoreLevelChanged.Subscribe(this, [this] { RefreshGasPumpUpgrades(); });
    FuelSupplyManager::LicenseUnlocked.Subscribe(this, [this] { RefreshGasPumpUpgrades(); });
    FuelSupplyManager::NewCisternUnlocked.Subscribe(this, [this](FuelType* f) { RefreshGasPumpUpgrades(f); });
    FuelCistern::FillAmountChanged.Subscribe(this, [this](FuelType* f) { FuelCisternOnFillAmountChanged(f); });
}

int GasPumpsManager::GetLevelForFuelType(const FuelType* fuelType) const {
    // Stays -1 when no upgrade of the fuel is unlocked, which is below any pump's Level from 0 up.
    // The highest level wins without a check for gaps: with 0 and 2 unlocked the result is 2, and
    // a pump of Level 1 stands too.
    int level = -1;
    for (::GasPumpUpgrade* u : gasPumpUpgrades)
        if (u && u->FuelType == fuelType && u->IsUnlocked()) level = std::max(level, u->Level);
    return level;
}

void GasPumpsManager::UnlockFirstGasPumpOfType(const FuelType* fuelType) {
    for (::GasPumpUpgrade* u : gasPumpUpgrades)
        if (u && u->FuelType == fuelType && u->Level == 0 && !u->IsUnlocked()) {
            // Opens the level without raising GasPumpUpgrade. If the first level is already
            // unlocked the loop finds no match and nothing happens.
            UnlockUpgrade(u, false);
            return;
        }
}

void GasPumpsManager::UnlockUpgrade(::GasPumpUpgrade* upgrade, bool notify) {
    if (!upgrade) return;
    // The order matters: UpdateGasPumpsActive reads the unlocked levels back from the save, so the
    // id must be stored first. The navmesh is updated after the pumps have appeared, and the event
    // comes last, so listeners see the finished state.
    if (DataSaver* saver = DataSaver::Instance) saver->SetGasPumpUpgradeUnlocked(upgrade->productId);
    UpdateGasPumpsActive();
    RefreshGasPumpUpgrades();
    if (Environment* env = Environment::Instance; env && env->Supermarket) env->Supermarket->UpdateNavmesh();
    if (notify) GasPumpUpgrade.Invoke();
}

void GasPumpsManager::UpdateGasPumpsActive() {
    for (const auto& ref : gasPumps)
        if (GasPump* pump = ref.Get()) {
            pump->UpdateActive(GetLevelForFuelType(pump->FuelTypes.empty() ? nullptr : pump->FuelTypes[0]));
            pump->UpdateLabelsActive();
        }
}

std::vector<GasPump*> GasPumpsManager::GetFreeGasPumps() const {
    std::vector<GasPump*> free;
    // Listing a pump does not reserve it; it stays free until SetIncomingClientCar is called on
    // it.
    for (const auto& ref : gasPumps)
        if (GasPump* pump = ref.Get(); pump && pump->IsAvailableForFueling()) free.push_back(pump);
    return free;
}

std::vector<GasPump*> GasPumpsManager::GetActiveGasPumps() const {
    std::vector<GasPump*> active;
    for (const auto& ref : gasPumps)
        if (GasPump* pump = ref.Get(); pump && pump->IsActive()) active.push_back(pump);
    return active;
}

void GasPumpsManager::AddClientToHelpNeeded(ClientCar* clientCar, HelpTypes helpTypes) {
    // The insert reports whether the client was new, so adding the same client twice raises the
    // event once.
    if (helpNeededClients[helpTypes].insert(clientCar).second) HelpNeededClientsChanged.Invoke(helpTypes);
}

void GasPumpsManager::RemoveClientFromHelpNeeded(ClientCar* clientCar) {
    for (HelpTypes type : {HelpTypes::WithFueling, HelpTypes::WithWashing}) {
        auto it = helpNeededClients.find(type);
        // Raises the event only if the client was really in the list, and stops after the first
        // list that held it. Removing an unlisted client does nothing.
        if (it != helpNeededClients.end() && it->second.erase(clientCar) > 0) {
            HelpNeededClientsChanged.Invoke(type);
            return;
        }
    }
}

int GasPumpsManager::GetClientsHelpNeededCount(HelpTypes type) const {
    auto it = helpNeededClients.find(type);
    return it == helpNeededClients.end() ? 0 : static_cast<int>(it->second.size());
}

int GasPumpsManager::GetClientsHelpNeededCountTotal() const {
    return GetClientsHelpNeededCount(HelpTypes::WithFueling) + GetClientsHelpNeededCount(HelpTypes::WithWashing);
}

void GasPumpsManager::RefreshGasPumpUpgrades() {
    StationShop::RefreshGasPumpUpgrades(gasPumpUpgrades);
}

void GasPumpsManager::FuelCisternOnFillAmountChanged(FuelType* fuelType) {
    CisternsManager* cisterns = CisternsManager::Instance;
    FuelCistern* cistern = nullptr;
    // Only active cisterns count, so a fuel whose cistern is not active leaves cistern null and
    // takes the path that clears the signs.
    if (cisterns)
        for (FuelCistern* c : cisterns->GetActiveCisterns())
            if (c->FuelType == fuelType) {
                cistern = c;
                break;
            }
    GasPump* firstLevelPump = nullptr;
    for (const auto& ref : gasPumps)
        if (GasPump* pump = ref.Get(); pump && pump->Level == 0 && pump->IsActive() && Sells(pump, fuelType)) {
            firstLevelPump = pump;
            break;
        }
    if (cistern && firstLevelPump) {
        // The same limit as in Init, so a sign does not flip between start-up and the first
        // change.
        firstLevelPump->SetLowFuelInfoActive(cistern->FillAmount() <= kLowFuelLevel);
        return;
    }
    // Without an active cistern or a standing first-level pump there is no level to warn about, so
    // the sign goes off on each standing pump that sells the fuel.
    for (const auto& ref : gasPumps)
        if (GasPump* pump = ref.Get(); pump && pump->IsActive() && Sells(pump, fuelType)) pump->SetLowFuelInfoActive(false);
}
