#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

class StoreClient;
class ClientSpawner;
class Supermarket;
class WaitingClient;

// The customer director: sends passers-by along the street by day and, while the store is open,
// spawns shoppers, keeps the registry of those inside, picks their next shelf part and checkout,
// sends them out and announces each departure.
class ClientManager : public Singleton<ClientManager> {
    ENGINE_COMPONENT(ClientManager)
public:
    engine::Ref<::ClientSpawner> ClientSpawner;
    engine::Ref<::ClientSpawner> CitizenSpawner;
    float baseCitizenSpawnTime = 10.f;
    float randomCitizenSpawnTime = 5.f;
    float baseClientsSpawnTime = 10.f;
    float randomClientsSpawnTime = 5.f;
    int maxBoughtProducts = 10;
    int maxTrainingsCount = 3;
    // The share of new shoppers who come to train while a gym machine is free to use.
    float gymGoerChance = 0.3f;
    float lastSpawnTime = -1.f;
    float nextSpawnTimeout = 0.f;
    float lastClientSpawnTime = -1.f;
    float nextClientSpawnTimeout = 0.f;
    int maxClients = 4;
    std::vector<engine::Ref<StoreClient>> shoppingClients;
    // Car clients' drivers shopping in the store. They keep the day from ending as shoppers do,
    // but the director did not spawn them: they take no place of its shoppers.
    std::vector<engine::Ref<StoreClient>> shoppingDrivers;
    engine::Ref<::Supermarket> supermarket;
    engine::Event<StoreClient*> OnClientFinished;

    static void Reflect(engine::TypeBuilder<ClientManager>& t);
    void Start() override;
    void Update() override;

    // Shoppers or drivers still in the store.
    bool HasShopingClients();
    void AddShoppingDriver(StoreClient* driver);
    bool TryGenerateNewClient();
    bool GenerateNewClient();
    bool TryStartClientMoveToProducts(engine::GameObject* person);
    // Makes the new shopper a gym-goer (with the gym's chance, while a machine is available):
    // it wants 1 to maxTrainingsCount of the machine kinds standing in the store and walks to the
    // band table. False, and the shopper stays an ordinary one, otherwise.
    bool TryStartClientGoTraining(StoreClient* client);
    void StartWaitingClientMoveToProducts(WaitingClient* waitingClient);
    bool GoToNextShelf(StoreClient* client);
    bool GoToCheckout(StoreClient* client);
    void LeaveShop(StoreClient* client);
    void SpeedUpSpawnNextClient();
    void SetNextTimeout();
    void SetSpawnNextClientTime();

    // After a shopper was created but found no reachable shelf part, the next attempt waits this
    // long instead of creating and destroying a person every frame.
    static constexpr float kUnreachableRetryDelay = 1.f;

private:
    // Drops the shoppers and drivers destroyed without being sent out; the number of the
    // director's own shoppers left.
    size_t PruneRegistry();
    bool IsDay() const;
    bool StoreOpened() const;
    float retryNotBefore = -1.f;
};
