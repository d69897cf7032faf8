#include "game/ui/FuelingScreen.h"

ENGINE_REGISTER_COMPONENT(FuelingScreen);

void FuelingScreen::Reflect(engine::TypeBuilder<FuelingScreen>& t) { t.Inherit<BaseUIScreen>(); }
void FuelingScreen::Show() { BaseUIScreen::Show(); }
