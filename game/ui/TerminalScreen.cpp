/*
 * Collects the typed amount as text and offers it to the current checkout as a card payment. Key
 * presses arrive through HandleButton, which edits currentValue and then calls UpdateVal to bring
 * the display and the checkout up to date. The text becomes a number only in ConfirmPayment.
 */
#include "game/ui/TerminalScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/store/Checkout.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(TerminalScreen);
ENGINE_REGISTER_ENUM(TerminalButtonType, {{"NUMBER", TerminalButtonType::NUMBER},
                                          {"DOT", TerminalButtonType::DOT},
                                          {"BACKSPACE", TerminalButtonType::BACKSPACE}});

void TerminalScreen::Reflect(engine::TypeBuilder<TerminalScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("Payment", &TerminalScreen::Payment);
    t.Method("ConfirmPayment", &TerminalScreen::ConfirmPayment);
}

void TerminalScreen::Show() {
    // Cleared before the screen appears, so that neither the display nor the checkout keeps the
    // amount typed last time.
    currentValue.clear();
    UpdateVal();
    BaseUIScreen::Show();
}

void TerminalScreen::HandleButton(TerminalButtonType type, int number) {
    switch (type) {
        case TerminalButtonType::NUMBER:
            if (currentValue.size() >= kMaxChars) return;
            currentValue += std::to_string(number);
            // A Number of more than one digit can overshoot the limit: 10 typed after six
            // characters makes eight, cut back to seven.
            if (currentValue.size() > kMaxChars) currentValue.resize(kMaxChars);
            break;
        case TerminalButtonType::DOT:
            // A second dot could only make the amount unreadable.
            if (currentValue.size() >= kMaxChars || currentValue.find('.') != std::string::npos) return;
            currentValue += ".";
            break;
        case TerminalButtonType::BACKSPACE:
            if (currentValue.empty()) return;
            currentValue.pop_back();
            break;
    }
    UpdateVal();
}

void TerminalScreen::UpdateVal() {
    // True for an empty text as well, so the "$ " prefix is not shown on its own.
    bool blank = std::all_of(currentValue.begin(), currentValue.end(), [](unsigned char c) { return std::isspace(c); });
    if (Payment) Payment->SetText(blank ? std::string() : "$ " + currentValue);
    if (Checkout* till = GiveChangeScreen::CurrentCheckout()) till->UpdateTerminalVal(currentValue);
}

void TerminalScreen::ConfirmPayment() {
    float value = 0.f;
    TutorialManager* tutorial = TutorialManager::Instance;
    // The DOT key adds "." in every language, so the text is parsed with the invariant culture and
    // not the player's.
    if (!engine::NumberFormat::TryParseFloat(currentValue, engine::Culture::Invariant(), value)) {
        engine::Log::Info("Invalid float format");
        // The player needs to see that the amount was not taken.
        if (tutorial) tutorial->ShowInteractionError(ErrorHint::WrongPayment, false);
        return;
    }
    Checkout* till = GiveChangeScreen::CurrentCheckout();
    if (till && till->TryPayWithCard(value)) {
        Hide();
        return;
    }
    // Reached when the checkout refuses the amount or there is none. The screen stays open with
    // the typed text, so the player can correct it.
    if (tutorial) tutorial->ShowInteractionError(ErrorHint::WrongPayment, false);
}
