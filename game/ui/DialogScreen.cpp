#include "game/ui/DialogScreen.h"

ENGINE_REGISTER_COMPONENT(DialogScreen);

void DialogScreen::Reflect(engine::TypeBuilder<DialogScreen>& t) { t.Inherit<BaseUIScreen>(); }
