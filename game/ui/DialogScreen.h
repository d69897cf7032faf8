#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class Text;
}

// The one-line conversation with a talking customer: their line and the player's answer.
class DialogScreen : public BaseUIScreen {
    ENGINE_COMPONENT(DialogScreen)
public:
    struct Context {
        std::string NpcTextKey;
        std::string OptionTextKey;
        std::function<void()> OnDialogEnd;
    };

    static void Reflect(engine::TypeBuilder<DialogScreen>& t);
    engine::Ref<engine::Text> npcTextLabel;
    engine::Ref<engine::Text> optionTextLabel;
    Context context;

    void SetContext(Context context);
    // The answer button.
    void OnOptionClick();
};
