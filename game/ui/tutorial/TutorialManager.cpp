/*
 * Runs the tutorial as an index into an ordered list of objectives. ShowTutorial takes the index
 * from DataSaver, tells the steps before it that they are past and shows the current one. When
 * NotifyObjetiveChanged finds that step completed, it cleans up, advances the index and the save
 * together, and ShowCurrent starts the next step after a short delay. Steps share one hand and one
 * arrow owned here, so a finished step has to release them before the next one starts. Beginner
 * hints and error messages are served separately from the steps.
 */
#include "game/ui/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/tutorial/FollowingObject.h"
#include "game/ui/tutorial/PlayerObjective.h"
#include "game/ui/tutorial/TutorialMessageScreen.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("initialInteractionHints", &TutorialManager::initialInteractionHints);
    t.Field("checkoutsForHints", &TutorialManager::checkoutsForHints);
    t.Field("TutorialArrowPrefab", &TutorialManager::TutorialArrowPrefab);
    t.Field("GuiHand", &TutorialManager::GuiHand);
    t.Field("GuiHandParent", &TutorialManager::GuiHandParent);
    t.Field("PlayerObjectives", &TutorialManager::PlayerObjectives);
}

void TutorialManager::Start() {
    if (!IsInstance()) return;
    engine::Ref<TutorialManager> self(this);
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [self] {
        if (!self) return;
        engine::Log::Info("Locale changed ");
        // The panel holds text that is already translated, so a new language needs it built again.
        // Before ShowTutorial has shown a step there is nothing to rebuild.
        if (self->tutorialVisible && self->CurrentObjective()) self->UpdateTutorialLabels();
    });
}

// Returns null for an index outside the list, which is how the callers notice that the tutorial
// has ended.
PlayerObjective* TutorialManager::CurrentObjective() const {
    if (currentObjective < 0 || currentObjective >= static_cast<int>(PlayerObjectives.size())) return nullptr;
    return PlayerObjectives[static_cast<std::size_t>(currentObjective)].Get();
}

void TutorialManager::ShowTutorial() {
    ++tutorialShows;
    DataSaver* saver = DataSaver::Instance;
    // With five objectives and a saved step of 2, steps 0 and 1 are told they are past and step 2
    // is shown. A saved step of 5 skips the panel and tells all five. Without a saver the tutorial
    // starts at 0.
    currentObjective = saver ? saver->GetTutorialStep() : 0;
    const int count = static_cast<int>(PlayerObjectives.size());
    if (currentObjective < count) {
        tutorialVisible = true;
        for (int i = 0; i < currentObjective; ++i)
            if (PlayerObjective* o = PlayerObjectives[static_cast<std::size_t>(i)].Get()) o->OnCompletedAndInactiveStep();
        ShowCurrent();
        return;
    }
    for (auto& o : PlayerObjectives)
        if (o) o->OnCompletedAndInactiveStep();
}

void TutorialManager::ShowCurrent() {
    PlayerObjective* objective = CurrentObjective();
    if (!objective) return;
    engine::Log::Info("Setting objective : " + objective->gameObject()->name());
    // A step with nothing to point at completes inside SetActive and moves the index on: the
    // report is for the step that was shown.
    const int shown = currentObjective;
    objective->SetActive();
    // Reads the index afresh: if SetActive has just finished the last step, there is no current
    // objective and this does nothing.
    UpdateTutorialLabels();
    AnalyticsManager::ReportTutorial(shown);
}

// Serves both progress and completion. An unfinished objective just gets its text refreshed; a
// completed one goes on to the sound, the cleanup and the next step.
void TutorialManager::NotifyObjetiveChanged() {
    PlayerObjective* objective = CurrentObjective();
    if (!objective) return;
    engine::Log::Info("Notified tutorial changed");
    UpdateTutorialLabels();
    if (!objective->IsCompleted()) return;
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayGameEffect(GameplayEffect::TUTORIAL_DONE);
    MainUIManager* hub = GameManager::Instance ? GameManager::Instance->mainUIManager.Get() : nullptr;
    TutorialMessageScreen* panel = hub ? hub->TutorialScreen.Get() : nullptr;
    if (panel) panel->Punch();
    // Must run before the index moves and the next step starts: it hides the shared hand or arrow,
    // and run later it would hide the one the next step had just placed.
    objective->HandleDone();
    ++currentObjective;
    // Moves the save along with the index, so a restart resumes at the step after this one.
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseTutorialStep();
    if (CurrentObjective()) StartCoroutine(ShowNextAfterDelay());
    else if (panel) panel->Hide();
}

engine::Routine TutorialManager::ShowNextAfterDelay() {
    // During this wait the index already names the next step, although its SetActive has not run
    // yet.
    co_await engine::WaitForSeconds{kNextObjectiveDelay};
    ShowCurrent();
}

void TutorialManager::UpdateTutorialLabels() {
    engine::Log::Info("Updating labels");
    PlayerObjective* objective = CurrentObjective();
    MainUIManager* hub = GameManager::Instance ? GameManager::Instance->mainUIManager.Get() : nullptr;
    if (!objective || !hub || !hub->TutorialScreen) return;
    // Both members hold localization keys. The flag picks tutorialTitle when set and
    // tutorialObjective when clear, despite the similar names.
    const std::string title = LocalizationManager::GetLocalizedString(objective->TutorialObjective ? tutorialTitle : tutorialObjective);
    hub->TutorialScreen->ShowMessage(title, objective->GetDesctiption());
}

// Works as a latch: with the default limit of 5, four checkouts still allow hints, while the fifth
// clears the flag and later calls stop at the first line. A missing saver clears it too.
bool TutorialManager::ShouldShowInitialInteractionHints() {
    if (!initialInteractionHints) return false;
    DataSaver* saver = DataSaver::Instance;
    if (saver && saver->GetCheckouts() < checkoutsForHints) return true;
    initialInteractionHints = false;
    return false;
}

bool TutorialManager::ShowInitialInteractionHint(InitialIteractionHint hintType, bool left) {
    if (!ShouldShowInitialInteractionHints()) return false;
    const auto index = static_cast<std::size_t>(hintType);
    MainUIManager* hub = GameManager::Instance ? GameManager::Instance->mainUIManager.Get() : nullptr;
    // The enum value is used directly as an index, so the order of initialHints must follow
    // InitialIteractionHint. A value past the end shows nothing and returns false.
    if (index >= initialHints.size() || !hub) return false;
    hub->ShowInteractionInfo(LocalizationManager::GetLocalizedString(initialHints[index]), "", left);
    return true;
}

const char* TutorialManager::ErrorHintKey(ErrorHint hintType) {
    switch (hintType) {
        case ErrorHint::WrongPayment: return "HINT_WRONG_PAYMENT";
        case ErrorHint::WrongChange: return "HINT_NOT_ENOUGH";
        case ErrorHint::ToMuchChange: return "HINT_CANNOT_MORE";
        case ErrorHint::WrongChangeTooMuch: return "HINT_CHANGE_TOO_MUCH";
    }
    return "";
}

void TutorialManager::ShowInteractionError(ErrorHint hintType, bool left) {
    if (GameManager* gm = GameManager::Instance)
        gm->ShowErrorMessage(LocalizationManager::GetLocalizedString(ErrorHintKey(hintType)), left, -1.f);
}

void TutorialManager::ShowGuiHand(engine::RectTransform* parent, glm::vec3 shift, glm::vec3 rotation, bool overrideSorting) {
    if (!GuiHand || !parent) return;
    GuiHand->transform()->SetParent(parent->transform(), false);
    GuiHand->SetActive(true);
    // Set after the change of parent, so the shift is measured on the new parent. Only x and y are
    // used; z is ignored.
    if (auto* rt = GuiHand->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({shift.x, shift.y});
    GuiHand->transform()->SetLocalEulerAngles(rotation);
    if (auto* canvas = GuiHand->GetComponent<engine::Canvas>()) {
        // Both values are written on each call, so an override from an earlier step does not carry
        // over.
        canvas->overrideSorting = overrideSorting;
        canvas->sortingOrder = overrideSorting ? 1000 : 0;
    }
}

void TutorialManager::HideGuiHand() {
    if (!GuiHand) return;
    GuiHand->SetActive(false);
    // Back under its own parent: left on a list row, it would be destroyed with the row and the
    // next step could not point anywhere.
    if (GuiHandParent) GuiHand->transform()->SetParent(GuiHandParent.Get(), false);
}

// Creates the arrow on first use and afterwards moves the same one, so a new step takes the arrow
// over from the previous step.
void TutorialManager::ShowTutorialArrow(glm::vec3 pos, engine::Transform* tr) {
    if (!tutorialArrow) {
        if (!TutorialArrowPrefab) return;
        // glm::quat takes w first, so this is the identity rotation.
        engine::GameObject* arrow = engine::Instantiate(TutorialArrowPrefab.Get(), pos, glm::quat(1.f, 0.f, 0.f, 0.f));
        tutorialArrow = arrow ? arrow->GetComponent<FollowingObject>() : nullptr;
        if (!tutorialArrow) return;
    } else {
        tutorialArrow->transform()->SetPosition(pos);
    }
    tutorialArrow->gameObject()->SetActive(true);
    tutorialArrow->SetFollowed(tr);
}

void TutorialManager::HideArrow() {
    // The arrow is switched off, not destroyed, so that ShowTutorialArrow can use it again.
    if (tutorialArrow) tutorialArrow->gameObject()->SetActive(false);
}
