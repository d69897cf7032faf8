#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the cash change panel. Stands in as an empty view.
class GiveChangeScreen : public BaseUIScreen {
    ENGINE_COMPONENT(GiveChangeScreen)
public:
    static void Reflect(engine::TypeBuilder<GiveChangeScreen>& t);
    void Show() override;
};
