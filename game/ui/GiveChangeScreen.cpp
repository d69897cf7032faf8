#include "game/ui/GiveChangeScreen.h"

ENGINE_REGISTER_COMPONENT(GiveChangeScreen);

void GiveChangeScreen::Reflect(engine::TypeBuilder<GiveChangeScreen>& t) { t.Inherit<BaseUIScreen>(); }
void GiveChangeScreen::Show() { BaseUIScreen::Show(); }
