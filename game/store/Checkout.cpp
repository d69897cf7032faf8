#include "game/store/Checkout.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Checkout);

void Checkout::Reflect(engine::TypeBuilder<Checkout>& t) {
    t.Inherit<Interactable>();
    t.Field("maxQueue", &Checkout::maxQueue);
    t.Field("Bag", &Checkout::Bag);
}

bool Checkout::ClientExist(StoreClient* client) const {
    return std::find(clientsQueue.begin(), clientsQueue.end(), client) != clientsQueue.end();
}

void Checkout::RemoveFromQueue(StoreClient* client) {
    clientsQueue.erase(std::remove(clientsQueue.begin(), clientsQueue.end(), client), clientsQueue.end());
}
