#pragma once
#include <string>

#include "game/ui/BaseUIScreen.h"

// Not built yet: the tutorial panel. Stands in as an empty view that remembers its message.
class TutorialMessageScreen : public BaseUIScreen {
    ENGINE_COMPONENT(TutorialMessageScreen)
public:
    static void Reflect(engine::TypeBuilder<TutorialMessageScreen>& t);
    void Hide() override;
    void ShowMessage(const std::string& title, const std::string& lab);
    void Punch();
    std::string title;
    std::string label;
    int punches = 0;
};
