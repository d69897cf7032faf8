#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class Interactable;

// The bottom message line: the focused object's action (with a second, tappable hint for a gym
// machine's price), hints and refusals in red, some of them hidden after a time.
class MessageScreen : public BaseUIScreen {
    ENGINE_COMPONENT(MessageScreen)
public:
    static void Reflect(engine::TypeBuilder<MessageScreen>& t);

    engine::Ref<engine::Text> ActionName;
    engine::Ref<engine::GameObject> InteractionHint;
    engine::Ref<engine::Text> ExtraActionName;
    engine::Ref<engine::GameObject> ExtraInteractionHint;
    engine::Color infoColor{1.f, 1.f, 1.f, 1.f};
    engine::Color errorCOlor{1.f, 0.f, 0.f, 1.f};
    bool shouldHide = false;
    // The gym machine whose action the line shows (its second hint changes the machine's price).
    engine::Ref<Interactable> GymMachine;

    static constexpr float kShiftedLeftX = -200.f;

    void ShowInteractionPossible(const std::string& label, const std::string& extraLabel, bool left);
    void ShowError(const std::string& label, bool left, float time);
    void HideInfo();
    void ShiftMessageLeft(bool fl);
    void OnSecondHintClick();

    // What the main line says and whether it is up (tests and tools).
    std::string MainText() const;
    bool MainLineShown() const;

private:
    void ShowMain(const std::string& label, engine::Color color);
    void ShowExtra(bool show);
    engine::Routine HideAfter(float time, unsigned generation);
    // Every new line counts up; a timed hide only hides the line it was started for.
    unsigned generation_ = 0;
};
