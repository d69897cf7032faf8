/*
 * Registers the screen and reflects the base screen's members, adding none.
 */
#include "game/ui/DayEndScreen.h"

ENGINE_REGISTER_COMPONENT(DayEndScreen);

void DayEndScreen::Reflect(engine::TypeBuilder<DayEndScreen>& t) { t.Inherit<BaseUIScreen>(); }
