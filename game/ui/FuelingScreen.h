#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the fueling minigame screen. Stands in as an empty view.
class FuelingScreen : public BaseUIScreen {
    ENGINE_COMPONENT(FuelingScreen)
public:
    static void Reflect(engine::TypeBuilder<FuelingScreen>& t);
    void Show() override;
};
