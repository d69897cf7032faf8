#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the first-run controls lesson. Stands in as a lesson that is shown and never
// closes, so the tutorial it would start stays off.
class ControlsTutorialScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ControlsTutorialScreen)
public:
    static void Reflect(engine::TypeBuilder<ControlsTutorialScreen>& t);
    void Show() override;
    bool shown = false;
};
