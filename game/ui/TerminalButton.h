/*
 * Holds a key's kind and digit, which are set per key through reflection, and the screen that
 * Start finds for it.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/TerminalButtonType.h"

namespace engine {
class Text;
}
class TerminalScreen;

// One key of the card terminal's keypad.
class TerminalButton : public engine::Behaviour {
    ENGINE_COMPONENT(TerminalButton)
public:
    int Number = 1;
    TerminalButtonType ButtonType = TerminalButtonType::NUMBER;
    engine::Ref<engine::Text> Label;
    // The leading :: is needed because the field has the same name as its type.
    engine::Ref<::TerminalScreen> TerminalScreen;

    static void Reflect(engine::TypeBuilder<TerminalButton>& t);
    void Start() override;
    void HandlePressed();
};
