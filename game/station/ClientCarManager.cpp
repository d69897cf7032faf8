/*
 * Paces the arrival of client cars and settles each car's target, colour and need for help before
 * it moves. SpawnClients is the timed way in: it checks that spawning is allowed, then calls
 * GenerateNewClient, which picks a bay or a pump and passes it to one of the two TrySpawn methods.
 * These fill a context, get a car from the spawner and start it. A false result travels all the
 * way back and leaves the timer as it was, so the next call tries again. The force flags override
 * the random choices.
 */
#include "game/station/ClientCarManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/station/ClientCar.h"
#include "game/station/ClientCarSpawner.h"
#include "game/station/FuelType.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/WashingStation.h"
#include "game/station/WashingStationsManager.h"
#include "game/store/Environment.h"

ENGINE_REGISTER_COMPONENT(ClientCarManager);

void ClientCarManager::Reflect(engine::TypeBuilder<ClientCarManager>& t) {
    t.Field("ClientCarSpawner", &ClientCarManager::ClientCarSpawner);
    t.Field("forceOnlyGasFueling", &ClientCarManager::forceOnlyGasFueling);
    t.Field("forceNeedFuelingHelp", &ClientCarManager::forceNeedFuelingHelp);
    t.Field("forceOnlyWashing", &ClientCarManager::forceOnlyWashing);
    t.Field("forceNeedWashingHelp", &ClientCarManager::forceNeedWashingHelp);
    t.Field("forceGasPumpFuelType", &ClientCarManager::forceGasPumpFuelType);
    t.Field("forcedGasPumpFuelType", &ClientCarManager::forcedGasPumpFuelType);
    t.Field("forceRequireHelp", &ClientCarManager::forceRequireHelp);
    t.Field("BaseSpawnTime", &ClientCarManager::BaseSpawnTime);
    t.Field("RandomSpawnTime", &ClientCarManager::RandomSpawnTime);
}

void ClientCarManager::Awake() {
    Singleton<ClientCarManager>::Awake();
    // A duplicate that did not become the instance stops here, so its allowSpawning stays false
    // and it brings no timed clients.
    if (!IsInstance()) return;
    GameManager::Initialized.Subscribe(this, [this] { allowSpawning = true; });
}

// Without an Environment the store counts as closed.
bool ClientCarManager::IsStoreOpen() const {
    Environment* env = Environment::Instance;
    return env && env->IsSupermarketOpen();
}

void ClientCarManager::SpawnClients() {
    if (!allowSpawning || !IsStoreOpen()) return;
    // A last spawn time of -1 means that no client has come yet, so the first one does not wait
    // for the timeout.
    if (lastClientSpawnTime != -1.f && engine::Time::time - lastClientSpawnTime < nextSpawnTimeout) return;
    if (!GenerateNewClient()) return;
    // The clock restarts only after a car was really made; a failed try costs no waiting time.
    lastClientSpawnTime = engine::Time::time;
    ResetNextSpawnTimeout();
}

// With the default 20 and 20, a draw of 0.5 gives a wait of 30 seconds.
void ClientCarManager::ResetNextSpawnTimeout() { nextSpawnTimeout = BaseSpawnTime + engine::Random::value() * RandomSpawnTime; }

void ClientCarManager::DestroyClientCar(ClientCar* car) {
    if (::ClientCarSpawner* spawner = ClientCarSpawner.Get()) spawner->DestroyClientCar(car);
}

engine::Color ClientCarManager::RandomColor() const {
    // Without colours to draw from, every car gets the all-zero colour.
    ::ClientCarSpawner* spawner = ClientCarSpawner.Get();
    if (!spawner || spawner->Colors.empty()) return engine::Color{0.f, 0.f, 0.f, 0.f};
    return lurvan::ListExtensions::RandomItem(spawner->Colors);
}

// The wash is considered only while some pump is free; with every pump taken the new car goes to a
// pump queue or does not come at all.
bool ClientCarManager::GenerateNewClient() {
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    ::ClientCarSpawner* spawner = ClientCarSpawner.Get();
    if (!pumps || !spawner) return false;
    const std::vector<GasPump*> free = pumps->GetFreeGasPumps();
    WashingStationsManager* wash = WashingStationsManager::Instance;
    WashingStation* bay = wash ? wash->GetWashingStation() : nullptr;

    GasPump* pump = nullptr;
    if (!free.empty()) {
        const bool bayAvailable = bay && bay->IsAvailable();
        // forceOnlyGasFueling wins over forceOnlyWashing. Forced washing skips the random draw but
        // still needs an available bay; without one the client goes to a pump.
        if (!forceOnlyGasFueling && ((forceOnlyWashing && bayAvailable) || (bayAvailable && engine::Random::value() < kWashChance))) {
            const engine::Color color = RandomColor();
            return TrySpawnCarGoingToWashingStation(bay, color, GetClientNeedHelp(HelpTypes::WithWashing));
        }
        pump = GetTargetGasPump();
    } else {
        const std::vector<GasPump*> active = pumps->GetActiveGasPumps();
        // The count leaves out cars that are already driving away. With 3 active pumps, 3 counted
        // cars still let a fourth in to queue, while 4 stop the spawning.
        if (spawner->ClientCarCount() > static_cast<int>(active.size())) return false;
        // Every pump is taken: the new car queues behind the one at the best pump.
        for (GasPump* p : active)
            if (!pump || p->Level > pump->Level) pump = p;
    }
    const engine::Color color = RandomColor();
    return TrySpawnCarGoingToGasPump(pump, color, GetClientNeedHelp(HelpTypes::WithFueling));
}

// Gives the free pump with the highest level, or null when none is free or none offers the forced
// fuel. TrySpawnCarGoingToGasPump turns that null into a failed spawn.
GasPump* ClientCarManager::GetTargetGasPump() const {
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    if (!pumps) return nullptr;
    std::vector<GasPump*> candidates;
    for (GasPump* p : pumps->GetFreeGasPumps()) {
        if (forceGasPumpFuelType &&
            std::find(p->FuelTypes.begin(), p->FuelTypes.end(), forcedGasPumpFuelType) == p->FuelTypes.end())
            continue;
        candidates.push_back(p);
    }
    // The stable sort keeps the order of the free pump list among equals: of levels 1, 3 and 3,
    // the first pump with level 3 is taken.
    std::stable_sort(candidates.begin(), candidates.end(), [](const GasPump* a, const GasPump* b) { return a->Level > b->Level; });
    return candidates.empty() ? nullptr : candidates.front();
}

bool ClientCarManager::GetClientNeedHelp(HelpTypes helpType) const {
    // A forced need for help skips the store level, the chance and the limit on waiting clients
    // below.
    if ((helpType == HelpTypes::WithWashing && forceNeedWashingHelp) || (helpType == HelpTypes::WithFueling && forceNeedFuelingHelp))
        return true;
    DataSaver* saver = DataSaver::Instance;
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    if (!saver || saver->GetStoreLevel() < kHelpFromStoreLevel) return false;
    if (!(engine::Random::value() < kHelpChance)) return false;
    // The limit counts fueling and washing clients together, so a busy wash can also keep a pump
    // client from needing help.
    return pumps && pumps->GetClientsHelpNeededCountTotal() < GasPumpsManager::MaxHelpNeedClientsOneTime;
}

bool ClientCarManager::TrySpawnCarGoingToGasPump(GasPump* pump, engine::Color color, bool needHelp) {
    DataSaver* saver = DataSaver::Instance;
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    ClientCar::Context context;
    context.TargetGasPump = pump;
    context.CarColor = color;
    // The lesson needs exactly 5 fuelings without help and none with help, and room under the
    // limit on waiting clients. It then overrides needHelp, whatever was drawn.
    const bool lesson = saver && saver->GetFuelingWithoutHelp() == kFuelingsBeforeHelpLesson && saver->GetFuelingHelp() == 0 &&
                        pumps && pumps->GetClientsHelpNeededCountTotal() < GasPumpsManager::MaxHelpNeedClientsOneTime;
    if (lesson || forceRequireHelp) {
        context.ClientNeedHelp = true;
        context.RequiredHelp = true;
    } else {
        context.ClientNeedHelp = needHelp;
        context.RequiredHelp = false;
    }
    if (!pump) return false;
    ::ClientCarSpawner* spawner = ClientCarSpawner.Get();
    ClientCar* car = spawner ? spawner->SpawnRandomClientCar() : nullptr;
    if (!car) return false;
    // The car gets its context first, because its target must be known before it sets off.
    car->Initialize(context);
    car->StartMoveToTarget();
    return true;
}

// Makes no car when there is no bay, so a failed call leaves nothing behind in the spawner's list.
bool ClientCarManager::TrySpawnCarGoingToWashingStation(WashingStation* bay, engine::Color color, bool needHelp) {
    if (!bay) return false;
    ClientCar::Context context;
    context.TargetWashingStation = bay;
    context.CarColor = color;
    context.ClientNeedHelp = needHelp;
    context.RequiredHelp = forceRequireHelp;
    ::ClientCarSpawner* spawner = ClientCarSpawner.Get();
    ClientCar* car = spawner ? spawner->SpawnRandomClientCar() : nullptr;
    if (!car) return false;
    car->Initialize(context);
    car->StartMoveToTarget();
    return true;
}
