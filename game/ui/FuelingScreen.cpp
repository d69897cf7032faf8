/*
 * Runs the pouring screen on top of FuelingMinigameManager, which holds the poured amount, its
 * price and the target. Show resets the state for a new round. Update turns the button's touch
 * state into press and release, and while it is held HoldStep feeds the manager and redraws the
 * labels. The manager's exceeded event hides the button, which ends the pouring.
 */
#include "game/ui/FuelingScreen.h"

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/player/TouchButtonUI.h"
#include "game/station/FuelType.h"
#include "game/station/FuelingMinigameManager.h"

ENGINE_REGISTER_COMPONENT(FuelingScreen);

void FuelingScreen::Reflect(engine::TypeBuilder<FuelingScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("fuelTypeNameLabel", &FuelingScreen::fuelTypeNameLabel);
    t.Field("priceLabel", &FuelingScreen::priceLabel);
    t.Field("amountLabel", &FuelingScreen::amountLabel);
    t.Field("infoLabel", &FuelingScreen::infoLabel);
    t.Field("unitLabel", &FuelingScreen::unitLabel);
    t.Field("goodInfoColor", &FuelingScreen::goodInfoColor);
    t.Field("badInfoColor", &FuelingScreen::badInfoColor);
    t.Field("refuelButton", &FuelingScreen::refuelButton);
    t.Method("FinishButtonClick", &FuelingScreen::FinishButtonClick);
}

namespace {
std::string Money(float v) { return engine::NumberFormat::Format(v, "0.00", engine::Culture::Invariant()); }
}  // namespace

// The limits belong to the faster step: 0.5 s gives 0.25, exactly 1 s gives 0.5 and exactly 2 s
// gives 1.
float FuelingScreen::HoldMultiplier(float held) {
    if (held < 1.f) return 0.25f;
    if (held < 2.f) return 0.5f;
    return 1.f;
}

void FuelingScreen::Show() {
    BaseUIScreen::Show();
    RenderLabels();
    SetInfo("UI_FILL_UP_INFO", goodInfoColor);
    warningShown = false;
    bumpedWhileTargetAmount = false;
    isHolding = false;
    // A touch already down on an active button becomes the starting state, so it does not count as
    // a new press until it is released.
    wasTouched = RefuelButtonTouched();
    if (refuelButton) refuelButton->SetActive(true);
    FuelingMinigameManager* game = FuelingMinigameManager::Instance;
    const FuelType* fuel = game ? game->FuelType() : nullptr;
    if (fuelTypeNameLabel) fuelTypeNameLabel->SetText(fuel ? fuel->LocalizedName() : std::string());
    if (unitLabel) unitLabel->SetText(fuel ? fuel->LocalizedUnit() : std::string());
    if (game) {
        // Show can run many times, so the previous subscription is dropped first; otherwise the
        // handlers would pile up.
        game->OnExcededMaxAmount.Unsubscribe(exceededToken);
        exceededToken = game->OnExcededMaxAmount.Subscribe(this, [this] { HideRefuelButton(); });
    }
}

// Both messages get the target price as their one argument, written like "20.00", or "0.00"
// without a manager.
void FuelingScreen::SetInfo(const char* key, const engine::Color& color) {
    if (!infoLabel) return;
    FuelingMinigameManager* game = FuelingMinigameManager::Instance;
    const std::vector<std::string> args{Money(game ? game->TargetFuelPrice : 0.f)};
    infoLabel->SetText(LocalizationManager::GetLocalizedStringParams(key, args));
    infoLabel->color = color;
}

void FuelingScreen::RenderLabels() {
    FuelingMinigameManager* game = FuelingMinigameManager::Instance;
    if (!game) return;
    if (priceLabel) priceLabel->SetText(Money(game->GetFueledAmountPrice()));
    if (amountLabel) amountLabel->SetText(Money(game->FueledAmount));
}

void FuelingScreen::RefuelButtonClick() {
    isHolding = true;
    // Restarted by each press, so letting go and pressing again begins at the slow rate.
    startHoldTime = engine::Time::time;
}

void FuelingScreen::RefuelButtonUp() { isHolding = false; }

void FuelingScreen::FinishButtonClick() {
    if (FuelingMinigameManager* game = FuelingMinigameManager::Instance) game->FinishFueling();
}

void FuelingScreen::HideRefuelButton() {
    // Cleared here too, so pouring stops at once and does not wait for Update to notice the
    // release.
    isHolding = false;
    if (refuelButton) refuelButton->SetActive(false);
}

// A hidden button counts as not touched, so hiding it in mid-press reads as a release on the next
// Update.
bool FuelingScreen::RefuelButtonTouched() {
    engine::GameObject* button = refuelButton.Get();
    if (!button || !button->activeInHierarchy()) return false;
    // The button's touch state, looked up again only when the button or its touch part changed.
    if (!refuelTouch_ || refuelTouch_->gameObject() != button) refuelTouch_ = button->GetComponent<TouchButtonUI>();
    const TouchButtonUI* touch = refuelTouch_.Get();
    return touch && touch->IsTouched;
}

void FuelingScreen::Update() {
    // The button reports its press and release through its touch state.
    const bool touched = RefuelButtonTouched();
    if (touched && !wasTouched) RefuelButtonClick();
    if (!touched && wasTouched) RefuelButtonUp();
    // Stored after both comparisons, which need the previous frame's value to find the moment of
    // press or release.
    wasTouched = touched;
    if (isHolding) HoldStep();
}

void FuelingScreen::HoldStep() {
    FuelingMinigameManager* game = FuelingMinigameManager::Instance;
    if (!game) return;
    game->HandleHoldFuel(HoldMultiplier(engine::Time::time - startHoldTime));
    RenderLabels();
    const float price = game->GetFueledAmountPrice();
    const float target = game->TargetFuelPrice;
    if (!warningShown && price > target + 0.99f) {
        warningShown = true;
        SetInfo("UI_STOP_FILL_UP_INFO", badInfoColor);
    }
    if (!bumpedWhileTargetAmount && price >= target && price < target + 1.f) {
        bumpedWhileTargetAmount = true;
        if (priceLabel) engine::tween::PunchScale(priceLabel->transform(), glm::vec3(0.3f), 0.3f, 2, 1.f);
    }
}
