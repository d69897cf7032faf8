#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class Transform;
}

// The tutorial panel: the current objective's title and description.
class TutorialMessageScreen : public BaseUIScreen {
    ENGINE_COMPONENT(TutorialMessageScreen)
public:
    static void Reflect(engine::TypeBuilder<TutorialMessageScreen>& t);

    engine::Ref<engine::Text> TutorialTitle;
    engine::Ref<engine::Text> TutorialContent;
    engine::Ref<engine::Transform> Content;
    bool tutorialVisible = false;

    void Hide() override;
    void ShowMessage(const std::string& title, const std::string& lab);
    void Punch();

    const std::string& title() const;
    const std::string& label() const;
};
