#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the end-of-day screen. Stands in as an empty view.
class DayEndScreen : public BaseUIScreen {
    ENGINE_COMPONENT(DayEndScreen)
public:
    static void Reflect(engine::TypeBuilder<DayEndScreen>& t);
};
