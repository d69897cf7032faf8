/*
 * Listens to a set of tabs while the step is active and completes on the first click. SetActive
 * registers the listeners and may place the shared hand; HandleDone undoes both.
 */
#include "game/ui/tutorial/PressTabObjective.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(PressTabObjective);

void PressTabObjective::Reflect(engine::TypeBuilder<PressTabObjective>& t) {
    t.Inherit<PlayerObjective>();
    t.Field("TabsToCheck", &PressTabObjective::TabsToCheck);
    t.Field("TabIndexToFocus", &PressTabObjective::TabIndexToFocus);
    t.Field("HandShift", &PressTabObjective::HandShift);
    t.Field("HandRotation", &PressTabObjective::HandRotation);
}

void PressTabObjective::SetActive() {
    PlayerObjective::SetActive();
    engine::Ref<PressTabObjective> self(this);
    for (auto& tab : TabsToCheck) {
        if (!tab) continue;
        // The callback tests its Ref, so a click after this objective is gone does nothing.
        engine::EventToken token = tab->onClick.AddListener(this, [self] {
            if (self) self->OnTabClicked();
        });
        // The token is kept beside its tab because RemoveListener needs both later.
        listeners_.emplace_back(tab, token);
    }
    const int count = static_cast<int>(TabsToCheck.size());
    // The default -1 shows no hand; with three tabs, 0 to 2 are valid.
    if (TabIndexToFocus >= 0 && TabIndexToFocus < count) {
        engine::ViewTab* focus = TabsToCheck[static_cast<std::size_t>(TabIndexToFocus)].Get();
        if (focus && TutorialManager::Instance)
            TutorialManager::Instance->ShowGuiHand(focus->GetComponent<engine::RectTransform>(), HandShift, HandRotation, false);
    }
}

void PressTabObjective::OnTabClicked() {
    // A further click before the listeners are removed must not complete the step twice.
    if (stepCompleted) return;
    engine::Log::Info("Tab clicked tutorial");
    Complete();
}

void PressTabObjective::HandleDone() {
    PlayerObjective::HandleDone();
    for (auto& [tab, token] : listeners_)
        if (tab) tab->onClick.RemoveListener(token);
    listeners_.clear();
    if (TutorialManager* tutorial = TutorialManager::Instance) tutorial->HideGuiHand();
}
