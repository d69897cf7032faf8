#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/InitialIteractionHint.h"

namespace engine {
class GameObject;
class Transform;
class RectTransform;
}  // namespace engine
class FollowingObject;
class PlayerObjective;

// The first-run tutorial: the ordered objectives with the saved step, the tutorial panel, the
// pointing hand and the world arrow, and the hint lines other parts of the game show.
class TutorialManager : public Singleton<TutorialManager> {
    ENGINE_COMPONENT(TutorialManager)
public:
    static void Reflect(engine::TypeBuilder<TutorialManager>& t);

    // Starts the placing refusals on the interaction line.
    static constexpr const char* WrongColorPrefix = "<color=white>";
    bool initialInteractionHints = true;
    int checkoutsForHints = 5;
    engine::Ref<engine::GameObject> TutorialArrowPrefab;
    engine::Ref<engine::GameObject> GuiHand;
    engine::Ref<engine::Transform> GuiHandParent;
    engine::Ref<FollowingObject> tutorialArrow;
    std::vector<engine::Ref<PlayerObjective>> PlayerObjectives;
    int currentObjective = 0;
    bool tutorialVisible = false;
    std::vector<std::string> initialHints = {"HINT_TAP_PRODUCT", "HINT_TAP_MONEY",  "HINT_TAP_CARD",     "HINT_GIVE_CHANGE",
                                             "HINT_ENTER_PAYMENT", "HINT_SET_PRICE", "HINT_SCAN_GYM_BAND"};
    std::vector<std::string> errorHints = {"HINT_WRONG_PAYMENT", "HINT_NOT_ENOUGH", "HINT_CANNOT_MORE", "HINT_CHANGE_TOO_MUCH"};
    std::string tutorialTitle = "TUTORIAL_TITLE";
    std::string tutorialObjective = "TUTORIAL_OBJECTIVE";
    int tutorialShows = 0;  // how often the game asked for the tutorial in this run

    static constexpr float kNextObjectiveDelay = 0.2f;

    void Start() override;

    void ShowTutorial();
    void ShowCurrent();
    void NotifyObjetiveChanged();
    void UpdateTutorialLabels();
    bool ShowInitialInteractionHint(InitialIteractionHint hintType, bool left);
    bool ShouldShowInitialInteractionHints();
    void ShowInteractionError(ErrorHint hintType, bool left);
    void ShowGuiHand(engine::RectTransform* parent, glm::vec3 shift, glm::vec3 rotation, bool overrideSorting);
    void HideGuiHand();
    void ShowTutorialArrow(glm::vec3 pos, engine::Transform* tr);
    void HideArrow();
    static const char* ErrorHintKey(ErrorHint hintType);
    PlayerObjective* CurrentObjective() const;

private:
    engine::Routine ShowNextAfterDelay();
};
