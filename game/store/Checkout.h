#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

class StoreClient;
class ShopProduct;

// Not built yet: a till. Stands in with the queue the store building asks about and the bag
// scanned products go into.
class Checkout : public Interactable {
    ENGINE_COMPONENT(Checkout)
public:
    std::vector<StoreClient*> clientsQueue;
    int maxQueue = 4;
    engine::Ref<engine::Transform> Bag;
    int scannedProducts = 0;

    static void Reflect(engine::TypeBuilder<Checkout>& t);

    int GetQueueLength() const { return static_cast<int>(clientsQueue.size()); }
    bool HasMaxQueue() const { return GetQueueLength() >= maxQueue; }
    bool ClientExist(StoreClient* client) const;
    void RemoveFromQueue(StoreClient* client);
    engine::Transform* BagPosition() const { return Bag.Get(); }
    void OnProductScanned(ShopProduct*) { ++scannedProducts; }

    void OnInteractionAction(InteractionSystem*) override {}
};
