#include "game/monetisation/IAPsManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(IAPsManager);

void IAPsManager::RestorePurchases() {}
