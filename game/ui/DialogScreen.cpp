/*
 * Fills the two dialog labels from localization keys and runs the caller's callback when the
 * answer is clicked.
 */
#include "game/ui/DialogScreen.h"

#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(DialogScreen);

void DialogScreen::Reflect(engine::TypeBuilder<DialogScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("npcTextLabel", &DialogScreen::npcTextLabel);
    t.Field("optionTextLabel", &DialogScreen::optionTextLabel);
    t.Method("OnOptionClick", &DialogScreen::OnOptionClick);
}

void DialogScreen::SetContext(Context c) {
    context = std::move(c);
    if (npcTextLabel) npcTextLabel->SetText(LocalizationManager::GetLocalizedString(context.NpcTextKey));
    if (optionTextLabel) optionTextLabel->SetText(LocalizationManager::GetLocalizedString(context.OptionTextKey));
}

// The screen does not hide itself here; what follows the answer is up to the callback, which may
// be empty.
void DialogScreen::OnOptionClick() {
    if (context.OnDialogEnd) context.OnDialogEnd();
}
