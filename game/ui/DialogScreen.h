#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the one-line conversation panel. Stands in as an empty view.
class DialogScreen : public BaseUIScreen {
    ENGINE_COMPONENT(DialogScreen)
public:
    static void Reflect(engine::TypeBuilder<DialogScreen>& t);
};
