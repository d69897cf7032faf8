#include "game/ui/tutorial/TutorialMessageScreen.h"

ENGINE_REGISTER_COMPONENT(TutorialMessageScreen);

void TutorialMessageScreen::Reflect(engine::TypeBuilder<TutorialMessageScreen>& t) { t.Inherit<BaseUIScreen>(); }
void TutorialMessageScreen::Hide() { BaseUIScreen::Hide(); }
void TutorialMessageScreen::ShowMessage(const std::string& t, const std::string& lab) {
    title = t;
    label = lab;
    Show();
}
void TutorialMessageScreen::Punch() { ++punches; }
