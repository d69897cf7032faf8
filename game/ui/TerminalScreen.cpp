#include "game/ui/TerminalScreen.h"

ENGINE_REGISTER_COMPONENT(TerminalScreen);

void TerminalScreen::Reflect(engine::TypeBuilder<TerminalScreen>& t) { t.Inherit<BaseUIScreen>(); }
void TerminalScreen::Show() { BaseUIScreen::Show(); }
