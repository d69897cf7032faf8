#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"

class StoreClient;

// Not built yet: the customer director. Stands in as a street without shoppers.
class ClientManager : public Singleton<ClientManager> {
    ENGINE_COMPONENT(ClientManager)
public:
    engine::Event<StoreClient*> OnClientFinished;
    // The shoppers inside the store (none come while customers are not built).
    std::vector<StoreClient*> shoppingClients;

    bool HasShopingClients();
};
