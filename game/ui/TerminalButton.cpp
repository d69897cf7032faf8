/*
 * Passes a key press to the terminal screen found among the key's parents. Start has to run first,
 * as it looks up that screen and writes the digit on number keys.
 */
#include "game/ui/TerminalButton.h"

#include "engine/ui/Text.h"
#include "game/core/SoundEngine.h"
#include "game/ui/TerminalScreen.h"

ENGINE_REGISTER_COMPONENT(TerminalButton);

void TerminalButton::Reflect(engine::TypeBuilder<TerminalButton>& t) {
    t.Field("Number", &TerminalButton::Number).Field("ButtonType", &TerminalButton::ButtonType).Field("Label", &TerminalButton::Label);
    t.Method("HandlePressed", &TerminalButton::HandlePressed);
}

void TerminalButton::Start() {
    TerminalScreen = GetComponentInParent<::TerminalScreen>(true);
    if (ButtonType == TerminalButtonType::NUMBER && Label) Label->SetText(std::to_string(Number));
}

void TerminalButton::HandlePressed() {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::TERMINAL_CLICK);
    // Number is sent for every kind of key, but the screen reads it for NUMBER keys alone.
    if (TerminalScreen) TerminalScreen->HandleButton(ButtonType, Number);
}
