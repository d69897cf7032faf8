#include "game/store/ClientManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ClientManager);

bool ClientManager::HasShopingClients() { return !shoppingClients.empty(); }
