#pragma once
#include "game/core/Singleton.h"

// Not built yet: the purchase store. Stands in as a store with nothing to restore.
class IAPsManager : public Singleton<IAPsManager> {
    ENGINE_COMPONENT(IAPsManager)
public:
    void RestorePurchases();
};
