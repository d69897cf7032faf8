#include "game/ui/tutorial/ControlsTutorialScreen.h"

ENGINE_REGISTER_COMPONENT(ControlsTutorialScreen);

void ControlsTutorialScreen::Reflect(engine::TypeBuilder<ControlsTutorialScreen>& t) { t.Inherit<BaseUIScreen>(); }
void ControlsTutorialScreen::Show() {
    shown = true;
    BaseUIScreen::Show();
}
