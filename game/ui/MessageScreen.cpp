/*
 * Action labels and errors both go through ShowMain, which sets text and colour and raises
 * generation_, so that a timed hide started earlier can tell its line was replaced. Action labels
 * use infoColor and may open the second hint; errors use errorCOlor, close the second hint and may
 * start HideAfter. HideInfo takes both hints down and raises the counter as well, so a pending
 * timed hide then does nothing.
 */
#include "game/ui/MessageScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/Interactable.h"

ENGINE_REGISTER_COMPONENT(MessageScreen);

void MessageScreen::Reflect(engine::TypeBuilder<MessageScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("ActionName", &MessageScreen::ActionName);
    t.Field("InteractionHint", &MessageScreen::InteractionHint);
    t.Field("ExtraActionName", &MessageScreen::ExtraActionName);
    t.Field("ExtraInteractionHint", &MessageScreen::ExtraInteractionHint);
    t.Field("infoColor", &MessageScreen::infoColor);
    t.Field("errorCOlor", &MessageScreen::errorCOlor);
    t.Method("OnSecondHintClick", &MessageScreen::OnSecondHintClick);
}

// Only x changes; y is read back from the rect. Both show methods call this each time, so a line
// shown with false returns to x = 0 and does not inherit the last shift.
void MessageScreen::ShiftMessageLeft(bool fl) {
    engine::GameObject* line = InteractionHint.Get();
    auto* rect = line ? line->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition(glm::vec2(fl ? kShiftedLeftX : 0.f, rect->anchoredPosition().y));
}

void MessageScreen::ShowMain(const std::string& label, engine::Color color) {
    ++generation_;
    if (ActionName) {
        ActionName->SetText(label);
        ActionName->color = color;
    }
    if (InteractionHint) InteractionHint->SetActive(true);
}

void MessageScreen::ShowExtra(bool show) {
    if (ExtraInteractionHint) ExtraInteractionHint->SetActive(show);
}

void MessageScreen::ShowInteractionPossible(const std::string& label, const std::string& extraLabel, bool left) {
    ShiftMessageLeft(left);
    ShowMain(label, infoColor);
    if (!extraLabel.empty()) {
        if (ExtraActionName) {
            ExtraActionName->SetText(extraLabel);
            ExtraActionName->color = infoColor;
        }
        ShowExtra(true);
    } else {
        // The second hint is closed explicitly, or the one from an earlier object would stay
        // beside the new label.
        ShowExtra(false);
    }
}

void MessageScreen::ShowError(const std::string& label, bool left, float time) {
    ShowExtra(false);
    ShiftMessageLeft(left);
    ShowMain(label, errorCOlor);
    if (time > 0.f) {
        shouldHide = true;
        StartCoroutine(HideAfter(time, generation_));
    } else {
        // With a time of zero or less no routine starts, and the error stays until another call
        // replaces or hides it.
        shouldHide = false;
    }
}

engine::Routine MessageScreen::HideAfter(float time, unsigned generation) {
    ShowExtra(false);
    co_await engine::WaitForSeconds{time};
    // A line shown since (an action label, another message) is not this error's to hide.
    if (shouldHide && generation == generation_ && InteractionHint) InteractionHint->SetActive(false);
}

void MessageScreen::HideInfo() {
    ++generation_;
    if (InteractionHint) InteractionHint->SetActive(false);
    ShowExtra(false);
    // Without a machine OnSecondHintClick returns early, so a click after the line is gone changes
    // nothing.
    GymMachine.Reset();
}

void MessageScreen::OnSecondHintClick() {
    Interactable* machine = GymMachine.Get();
    if (!machine || !machine->IsGymMachine()) return;
    machine->OnInteractionDone.Invoke();
    machine->LongClickEndBeforeFire(0.0001f);
}

std::string MessageScreen::MainText() const { return ActionName ? ActionName->text() : std::string(); }

bool MessageScreen::MainLineShown() const { return InteractionHint && InteractionHint->activeSelf(); }
