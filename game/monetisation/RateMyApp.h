#pragma once
#include "game/core/Singleton.h"

// Not built yet: the store-review prompt. Stands in as a prompt that never shows.
class RateMyApp : public Singleton<RateMyApp> {
    ENGINE_COMPONENT(RateMyApp)
public:
    void ShowRateApp();
};
