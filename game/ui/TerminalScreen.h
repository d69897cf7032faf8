#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/TerminalButtonType.h"

namespace engine {
class Text;
}

// The card terminal's keypad: the player types the amount and confirms it.
class TerminalScreen : public BaseUIScreen {
    ENGINE_COMPONENT(TerminalScreen)
public:
    // The typed text is at most this long.
    static constexpr std::size_t kMaxChars = 7;

    engine::Ref<engine::Text> Payment;
    std::string currentValue;

    static void Reflect(engine::TypeBuilder<TerminalScreen>& t);
    void Show() override;
    void HandleButton(TerminalButtonType type, int number);
    void UpdateVal();
    void ConfirmPayment();
};
