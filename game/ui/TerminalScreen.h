#pragma once
#include "game/ui/BaseUIScreen.h"

// Not built yet: the card terminal keypad. Stands in as an empty view.
class TerminalScreen : public BaseUIScreen {
    ENGINE_COMPONENT(TerminalScreen)
public:
    static void Reflect(engine::TypeBuilder<TerminalScreen>& t);
    void Show() override;
};
