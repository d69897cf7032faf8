/*
 * Stands in for the player on the consent screen by moving the mouse and pressing the screen's own
 * controls. Update runs a small cycle over several frames: wait, ask NextTarget for the next
 * control, press it, then release it on the following frame. NextTarget keeps no plan of its own;
 * it reads the open panel and the current consent values from GDPRUI each time, so every press is
 * chosen from what the earlier ones achieved. The answer is static and has to be set before
 * anything happens, while the timing and press count belong to the component.
 */
#include "game/monetisation/consent/ConsentAutoAnswer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/monetisation/consent/GDPRUI.h"

ENGINE_REGISTER_COMPONENT(ConsentAutoAnswer);

bool ConsentAutoAnswer::SetFromOption(const std::string& option) {
    if (option == "accept") answer_ = Answer::Accept;
    else if (option == "decline") answer_ = Answer::Decline;
    else if (option.empty()) answer_ = Answer::None;
    else return false;
    return true;
}

namespace {

// The button in `panel` bound to `method` (with the given flag, when it takes one).
engine::GameObject* FindButton(engine::GameObject* panel, const std::string& method, const bool* arg = nullptr) {
    // The method names passed in must equal the ones the buttons are bound to, so renaming a
    // GDPRUI handler also means changing NextTarget.
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>()) {
        for (const auto& call : button->onClick.calls) {
            if (call.method != method) continue;
            // The argument's type is tested before it is read, so a call bound without a flag is
            // passed over.
            if (arg && !(call.argument.is_boolean() && call.argument.get<bool>() == *arg)) continue;
            return button->gameObject();
        }
    }
    return nullptr;
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre. The object must have a
// RectTransform; NextTarget checks that first.
glm::vec2 Centre(engine::GameObject* go) {
    glm::vec2 corners[4];
    go->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

// Returns null when nothing can be pressed, and `point` is only meaningful with a non-null result.
engine::GameObject* ConsentAutoAnswer::NextTarget(GDPRUI& ui, glm::vec2& point) const {
    const bool consent = answer_ == Answer::Accept;
    engine::GameObject* target = nullptr;
    if (ui._ageControlPanel && ui._ageControlPanel->activeInHierarchy()) {
        engine::Slider* slider = ui._ageSlider.Get();
        if (slider && slider->value() < static_cast<float>(ui.AgeLimit())) {
            // Near the slider's top end.
            glm::vec2 corners[4];
            slider->rectTransform()->GetScreenCorners(corners);
            // 98% along the width at half height: a slider from x 100 to 300 is pressed at x 296.
            // OK becomes the target only once the value has reached the age limit.
            point = corners[0] + (corners[2] - corners[0]) * glm::vec2(0.98f, 0.5f);
            return slider->gameObject();
        }
        target = ui._ageControlOkButton.Get();
    } else if (ui._gdpr2Panel && ui._gdpr2Panel->activeInHierarchy()) {
        const bool analytics = true, advertising = false;
        // One difference is settled per call. Declining with both consents on takes three presses:
        // analytics, advertising, then accept.
        if (ui._analyticsConsentValue != consent) target = FindButton(ui._gdpr2Panel.Get(), "HandleToggleClick", &analytics);
        else if (ui._advertisementConsentValue != consent)
            target = FindButton(ui._gdpr2Panel.Get(), "HandleToggleClick", &advertising);
        else target = FindButton(ui._gdpr2Panel.Get(), "OnAcceptConsentsClick");
    } else if (ui._gdpr1Panel && ui._gdpr1Panel->activeInHierarchy()) {
        bool settled = ui._analyticsConsentValue == consent && ui._advertisementConsentValue == consent;
        if (!settled) target = FindButton(ui._gdpr1Panel.Get(), "ShowManageDataPanel");
        // Also reached when the manage-data button cannot be found; the screen is then accepted
        // with the values it has.
        if (!target) target = FindButton(ui._gdpr1Panel.Get(), "OnAcceptConsentsClick");
    }
    if (target && target->GetComponent<engine::RectTransform>()) point = Centre(target);
    else target = nullptr;
    return target;
}

void ConsentAutoAnswer::Update() {
    if (uiOf_ != gameObject() || uiSeenAt_ != engine::GameObject::HierarchyChanges()) {
        ui_ = GetComponent<GDPRUI>();
        uiOf_ = gameObject();
        uiSeenAt_ = engine::GameObject::HierarchyChanges();
    }
    GDPRUI* ui = ui_;
    engine::World* world = engine::World::Current();
    if (!ui || !world || answer_ == Answer::None) return;
    auto& mouse = world->GetSystem<engine::InputSystem>().mouse();
    // The release comes before the visibility check, so the button is let go even if the screen
    // closed in between.
    if (pressed_) {
        mouse.SetPosition(pressPoint_);
        mouse.Release(engine::MouseButton::Left);
        pressed_ = false;
        wait_ = kPressInterval;
        return;
    }
    if (!ui->_gdprParentPanel || !ui->_gdprParentPanel->activeInHierarchy()) {
        presses_ = 0;
        return;
    }
    if (presses_ >= kMaxPresses) return;
    if (wait_ > 0.f) {
        // Unscaled time keeps the wait running when the game's time scale is zero.
        wait_ -= engine::Time::unscaledDeltaTime;
        return;
    }
    // Brings the layout up to date before the corners are read, since a panel may have only just
    // been switched on.
    engine::Canvas::ForceUpdateCanvases();
    glm::vec2 point;
    engine::GameObject* target = NextTarget(*ui, point);
    if (!target) {
        engine::Log::Warning("Consent answer: no button to press on the consent screen");
        wait_ = kPressInterval;
        return;
    }
    // The twentieth attempt logs the error instead of pressing, so 19 presses are made at most.
    // The count starts again once the screen is hidden.
    if (++presses_ == kMaxPresses) {
        engine::Log::Error("Consent answer: the consent screen did not respond; leaving it to the player");
        return;
    }
    engine::Log::Info("Consent answer: pressing \"" + target->name() + "\"");
    pressPoint_ = point;
    mouse.SetPosition(point);
    mouse.Press(engine::MouseButton::Left);
    pressed_ = true;
}
