/*
 * Runs the flow of people by day on two timers: one sends passers-by along the street, the other
 * brings shoppers in while the store is open. A new shopper is first offered gym training and
 * otherwise sent to a stocked shelf part; it enters shoppingClients only once one of those moves
 * has started. Spawn limits count that list alone, while the check for people still inside also
 * counts shoppingDrivers. LeaveShop takes a person out of both lists and then announces the
 * departure.
 */
#include "game/store/ClientManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameTimeManager.h"
#include "game/core/Utils.h"
#include "game/store/Checkout.h"
#include "game/store/ClientSpawner.h"
#include "game/store/Environment.h"
#include "game/store/StoreClient.h"
#include "game/store/Supermarket.h"
#include "game/store/WaitingClient.h"

ENGINE_REGISTER_COMPONENT(ClientManager);

void ClientManager::Reflect(engine::TypeBuilder<ClientManager>& t) {
    t.Field("ClientSpawner", &ClientManager::ClientSpawner)
        .Field("CitizenSpawner", &ClientManager::CitizenSpawner)
        .Field("baseCitizenSpawnTime", &ClientManager::baseCitizenSpawnTime)
        .Field("randomCitizenSpawnTime", &ClientManager::randomCitizenSpawnTime)
        .Field("baseClientsSpawnTime", &ClientManager::baseClientsSpawnTime)
        .Field("randomClientsSpawnTime", &ClientManager::randomClientsSpawnTime)
        .Field("maxBoughtProducts", &ClientManager::maxBoughtProducts)
        .Field("maxTrainingsCount", &ClientManager::maxTrainingsCount)
        .Field("gymGoerChance", &ClientManager::gymGoerChance)
        .Field("maxClients", &ClientManager::maxClients);
    t.Method("StartWaitingClientMoveToProducts", &ClientManager::StartWaitingClientMoveToProducts);
}

// Draws only the passer-by timeout. The shopper timer keeps its negative start value, so the first
// shopper is tried as soon as it is day and the store is open.
void ClientManager::Start() {
    if (!IsInstance()) return;
    shoppingClients.clear();
    SetNextTimeout();
    if (Environment* env = Environment::Instance) supermarket = env->Supermarket;
}

bool ClientManager::IsDay() const {
    GameTimeManager* clock = GameTimeManager::Instance;
    return clock && clock->CurrentDayState == DayStateType::Day;
}

bool ClientManager::StoreOpened() const { return supermarket && supermarket->opened; }

void ClientManager::Update() {
    if (!IsDay()) return;
    float now = engine::Time::time;
    // A negative lastSpawnTime means nobody has been sent yet, so the first passer-by goes out
    // without waiting.
    if (lastSpawnTime < 0.f || now - lastSpawnTime >= nextSpawnTimeout) {
        lastSpawnTime = now;
        SetNextTimeout();
        if (CitizenSpawner) CitizenSpawner->SpawnNextCitizen();
    }
    if (!StoreOpened()) return;
    if (now < retryNotBefore) return;
    if (lastClientSpawnTime < 0.f || now - lastClientSpawnTime >= nextClientSpawnTimeout) {
        // The timer restarts only on success. When the store is full the attempt is repeated on
        // the next frame, so a freed place is filled quickly.
        if (TryGenerateNewClient()) {
            lastClientSpawnTime = now;
            SetSpawnNextClientTime();
        }
    }
}

// Cleans both lists but returns only the shopper count, because drivers must not use up places
// under maxClients.
size_t ClientManager::PruneRegistry() {
    // A shopper destroyed without being sent out (its scene torn down, a driver gone with its
    // car) must not keep the day from ending.
    auto gone = [](const engine::Ref<StoreClient>& c) { return c.IsDangling(); };
    std::erase_if(shoppingClients, gone);
    std::erase_if(shoppingDrivers, gone);
    return shoppingClients.size();
}

// PruneRegistry has to be the left operand: it also clears dead drivers, so shoppingDrivers is
// current when it is tested.
bool ClientManager::HasShopingClients() { return PruneRegistry() > 0 || !shoppingDrivers.empty(); }

void ClientManager::AddShoppingDriver(StoreClient* driver) {
    if (!driver) return;
    for (const engine::Ref<StoreClient>& c : shoppingDrivers)
        if (c.Get() == driver) return;
    shoppingDrivers.push_back(driver);
}

bool ClientManager::TryGenerateNewClient() {
    if (static_cast<int>(PruneRegistry()) >= maxClients) return false;
    return GenerateNewClient();
}

// Stocked shelves are required even for a future gym-goer, since a person who fails to start
// training falls back to shopping. The checks come before the spawn so that no person is created
// for nothing.
bool ClientManager::GenerateNewClient() {
    if (!supermarket || supermarket->GetFullCupboardParts().empty() || !ClientSpawner) return false;
    engine::Log::Info("GenerateNewClient GenerateNewClient GenerateNewClient");
    engine::GameObject* person = ClientSpawner->SpawnNextClient();
    if (!person) return false;
    if (TryStartClientGoTraining(person->GetComponent<StoreClient>())) return true;
    return TryStartClientMoveToProducts(person);
}

// On false the person is left alive and unregistered, so the caller can still send it to the
// shelves.
bool ClientManager::TryStartClientGoTraining(StoreClient* client) {
    if (!client || !supermarket || supermarket->GetAvailableGymMachines().empty()) return false;
    if (engine::Random::value() >= gymGoerChance) return false;
    std::vector<GymMachineTypeData*> kinds = supermarket->GetGymMachinesTypes();
    if (kinds.empty()) return false;
    // Shuffles the kinds in place, so cutting the list short below leaves a random selection
    // without repeats.
    for (size_t i = kinds.size(); i > 1; --i)
        std::swap(kinds[i - 1], kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    // With maxTrainingsCount 3 and two kinds standing, most is 2 and the shopper keeps one or two.
    // The inner max keeps the range valid when the setting is zero or negative.
    int most = std::min(std::max(maxTrainingsCount, 1), static_cast<int>(kinds.size()));
    kinds.resize(static_cast<size_t>(engine::Random::Range(1, most + 1)));
    client->SetWantedTrainings(kinds);
    if (!client->StartMovingToGetGymBand()) {
        // The wishes had to be set before the walk was tried; they are cleared here so that an
        // ordinary shopper does not carry them.
        client->SetWantedTrainings({});
        return false;
    }
    engine::Log::Info(fmt::format("A gym-goer wants {} machine kinds", kinds.size()));
    shoppingClients.push_back(client);
    return true;
}

// Takes over the person: on success it is registered, on failure it is destroyed, so a caller must
// not use it after false.
bool ClientManager::TryStartClientMoveToProducts(engine::GameObject* person) {
    if (!person) return false;
    StoreClient* client = person->GetComponent<StoreClient>();
    std::vector<ShelvesList*> parts;
    int available = 0;
    if (supermarket) {
        parts = supermarket->GetFullCupboardParts();
        available = static_cast<int>(supermarket->GetAvailableProducts().size());
    }
    // With 3 products available and a maximum of 10, upper is 5: a draw of 0.5 gives 2 products,
    // and a draw of 0.1 gives 0, which is raised to 1 below.
    int upper = std::min(available + 2, maxBoughtProducts);
    // U is inclusive of 1 here on purpose: a draw of exactly 1 may want `upper` products.
    int n = static_cast<int>(engine::Random::value() * static_cast<float>(upper));
    engine::Log::Info(fmt::format("Randomed: {} {}", n, upper));
    int count = std::max(n, 1);
    if (client && !parts.empty()) {
        // Starts at a random part and wraps round, trying each part once: with four parts and
        // start 2 the order is 2, 3, 0, 1.
        int start = Utils::RandomIndex(static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            ShelvesList* candidate = parts[(static_cast<size_t>(start) + i) % parts.size()];
            if (client->GoToFirstCupboard(candidate, count)) {
                shoppingClients.push_back(client);
                return true;
            }
        }
    }
    engine::Destroy(person);
    // Holds back only the shopper step of Update; passers-by are handled before this time is
    // checked.
    retryNotBefore = engine::Time::time + kUnreachableRetryDelay;
    return false;
}

// The result is dropped, but failure still destroys the waiting person. maxClients is not checked
// on this path.
void ClientManager::StartWaitingClientMoveToProducts(WaitingClient* waitingClient) {
    if (!waitingClient) return;
    TryStartClientMoveToProducts(waitingClient->gameObject());
}

// Unlike the first shelf choice, failure here leaves the client alive and registered, and the
// caller decides what it does next.
bool ClientManager::GoToNextShelf(StoreClient* client) {
    if (!client || !supermarket) return false;
    std::vector<ShelvesList*> parts = supermarket->GetFullCupboardParts();
    if (parts.empty()) return false;
    int start = Utils::RandomIndex(static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        if (client->GoToCupboard(parts[(static_cast<size_t>(start) + i) % parts.size()])) return true;
    return false;
}

bool ClientManager::GoToCheckout(StoreClient* client) {
    if (!client || !supermarket) return false;
    Checkout* checkout = supermarket->GetBestCheckout(client->transform()->position());
    return checkout ? client->GoToCheckout(checkout) : false;
}

// The client is removed from both lists before the event fires, so a listener asking
// HasShopingClients no longer counts it.
void ClientManager::LeaveShop(StoreClient* client) {
    if (!client) return;
    client->LeaveShop(ClientSpawner ? ClientSpawner->GetLeaveTransform() : nullptr);
    auto same = [client](const engine::Ref<StoreClient>& c) { return c.Get() == client; };
    std::erase_if(shoppingClients, same);
    std::erase_if(shoppingDrivers, same);
    OnClientFinished.Invoke(client);
}

void ClientManager::SpeedUpSpawnNextClient() {
    // The same conditions as the spawn step: a driver paying at night or at a closed store must
    // not bring a shopper in (it would also hold back the end of the day).
    if (!IsDay() || !StoreOpened()) return;
    // Only an empty store is hurried along; shopping drivers do not count as customers here.
    if (PruneRegistry() > 0) return;
    if (TryGenerateNewClient()) {
        // Restarting the timer keeps the regular spawn from following right behind this one.
        lastClientSpawnTime = engine::Time::time;
        SetSpawnNextClientTime();
    }
}

// With base 10 and random 5 the next wait falls between 10 and 15 seconds.
void ClientManager::SetNextTimeout() {
    nextSpawnTimeout = baseCitizenSpawnTime + engine::Random::value() * randomCitizenSpawnTime;
}

void ClientManager::SetSpawnNextClientTime() {
    nextClientSpawnTimeout = baseClientsSpawnTime + engine::Random::value() * randomClientsSpawnTime;
}
