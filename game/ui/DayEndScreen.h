#pragma once
#include "game/ui/BaseUIScreen.h"

// The end-of-day screen; its content is authored in its prefab.
class DayEndScreen : public BaseUIScreen {
    ENGINE_COMPONENT(DayEndScreen)
public:
    static void Reflect(engine::TypeBuilder<DayEndScreen>& t);
};
