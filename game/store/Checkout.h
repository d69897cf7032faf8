#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

class StoreClient;

// Not built yet: a till. Stands in with the queue the store building asks about.
class Checkout : public engine::Behaviour {
    ENGINE_COMPONENT(Checkout)
public:
    std::vector<StoreClient*> clientsQueue;
    int maxQueue = 4;

    static void Reflect(engine::TypeBuilder<Checkout>& t);

    int GetQueueLength() const { return static_cast<int>(clientsQueue.size()); }
    bool HasMaxQueue() const { return GetQueueLength() >= maxQueue; }
    bool ClientExist(StoreClient* client) const;
    void RemoveFromQueue(StoreClient* client);
};
