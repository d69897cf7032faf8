#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BaseUIScreen.h"

class Interactable;

// Not built yet: the bottom info and error line. Stands in by remembering the line it shows.
class MessageScreen : public BaseUIScreen {
    ENGINE_COMPONENT(MessageScreen)
public:
    static void Reflect(engine::TypeBuilder<MessageScreen>& t);
    void ShowInteractionPossible(const std::string& label, const std::string& extraLabel, bool left);
    void ShowError(const std::string& lab, bool left, float time);
    void HideInfo();
    std::string infoLabel;
    bool infoShown = false;
    // The gym machine whose action the line shows (its second hint changes the machine's price).
    engine::Ref<Interactable> GymMachine;
};
