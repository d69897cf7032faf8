#include "game/ui/MessageScreen.h"

ENGINE_REGISTER_COMPONENT(MessageScreen);

void MessageScreen::Reflect(engine::TypeBuilder<MessageScreen>& t) { t.Inherit<BaseUIScreen>(); }
void MessageScreen::ShowInteractionPossible(const std::string& label, const std::string&, bool) {
    infoLabel = label;
    infoShown = true;
}
void MessageScreen::ShowError(const std::string& lab, bool, float) {
    infoLabel = lab;
    infoShown = true;
}
void MessageScreen::HideInfo() { infoShown = false; }
