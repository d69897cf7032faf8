/*
 * Completes the step when one of the listed buttons is clicked. SetActive adds a listener to each
 * button and keeps its token, and can point the tutorial hand at one of them. HandleDone uses the
 * stored tokens to remove those listeners, then hides the hand.
 */
#include "game/ui/tutorial/PressButtonObjective.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(PressButtonObjective);

void PressButtonObjective::Reflect(engine::TypeBuilder<PressButtonObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("ButtonsToCheck", &PressButtonObjective::ButtonsToCheck);
    t.Field("ButtonIndexToFocus", &PressButtonObjective::ButtonIndexToFocus);
    t.Field("HandShift", &PressButtonObjective::HandShift);
    t.Field("HandRotation", &PressButtonObjective::HandRotation);
}

void PressButtonObjective::SetActive() {
    PlayerObjective::SetActive();
    engine::Ref<PressButtonObjective> self(this);
    for (auto& button : ButtonsToCheck) {
        if (!button) continue;
        engine::EventToken token = button->onClick.AddListener(this, [self] {
            if (self) self->OnButtonClicked();
        });
        // Each token is kept with its button because RemoveListener needs the token from that same
        // button.
        listeners_.emplace_back(button, token);
    }
    // Only an index inside the list points anywhere: one past its end would read outside it.
    const int count = static_cast<int>(ButtonsToCheck.size());
    // A negative index such as -1 shows no hand, and neither does an empty list.
    if (ButtonIndexToFocus >= 0 && ButtonIndexToFocus < count) {
        engine::Button* focus = ButtonsToCheck[static_cast<std::size_t>(ButtonIndexToFocus)].Get();
        if (focus && TutorialManager::Instance)
            TutorialManager::Instance->ShowGuiHand(focus->GetComponent<engine::RectTransform>(), HandShift, HandRotation, false);
    }
}

void PressButtonObjective::OnButtonClicked() {
    // Several buttons share this handler, so a second click after completion must not notify the
    // tutorial again.
    if (stepCompleted) return;
    engine::Log::Info("Button clicked tutorial");
    Complete();
}

void PressButtonObjective::HandleDone() {
    PlayerObjective::HandleDone();
    for (auto& [button, token] : listeners_)
        if (button) button->onClick.RemoveListener(token);
    // Emptied so that another activation does not leave old tokens beside the new ones.
    listeners_.clear();
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->HideGuiHand();
}
