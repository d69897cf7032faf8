/*
 * Runs one fueling from start to result. StartNew derives the target from the cistern's fill, the
 * sell price and a random wish, HandleHoldFuel adds fuel while the player holds, and FinishFueling
 * passes target and poured amounts to the callback. Update lifts the short pause that sets in when
 * the pour first passes the target. The running flag gates pouring and finishing, so both do
 * nothing outside a fueling.
 */
#include "game/station/FuelingMinigameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelType.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(FuelingMinigameManager);

void FuelingMinigameManager::Reflect(engine::TypeBuilder<FuelingMinigameManager>& t) {
    t.Field("fuelingSpeed", &FuelingMinigameManager::fuelingSpeed);
    t.Field("stoppedTimeMax", &FuelingMinigameManager::stoppedTimeMax);
}

namespace {
// Two decimals, halves to even (the default rounding mode).
float RoundCents(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }
}  // namespace

float FuelingMinigameManager::TargetPriceFor(float cisternFill, float unitPrice, int wishDollars) {
    // Whole tens only: 30 units at 1.5 are worth 45, floored to 40. With a wish of 80 the smaller
    // is 40, which the minimum lifts to 50, more than the cistern holds; SetTarget cuts that back.
    const float worth = std::floor(cisternFill * unitPrice / 10.f) * 10.f;
    return std::max(std::min(worth, static_cast<float>(wishDollars)), kMinTargetPrice);
}

void FuelingMinigameManager::SetTarget(float targetPrice, float unitPrice, float cisternFill) {
    TargetFuelPrice = targetPrice;
    TargetFuelAmount = unitPrice > 0.f ? RoundCents(targetPrice / unitPrice) : 0.f;
    MaxFuelAmount = TargetFuelAmount + kOverTargetAmount;
    const float fill = std::max(cisternFill, 0.f);
    // A price of 50 at 1.5 asks for 33.33 units. With 30 in the cistern the target becomes 30
    // units for 45, and the maximum falls from 43.33 to 30.
    if (TargetFuelAmount > fill) {
        TargetFuelAmount = fill;
        TargetFuelPrice = RoundCents(fill * unitPrice);
    }
    MaxFuelAmount = std::min(MaxFuelAmount, fill);
}

float FuelingMinigameManager::StepFactor(float d) {
    // With fuelingSpeed 3 and a hold multiplier of 1, this pours 3 units a second from 5 units
    // away, but 0.3 within the last unit.
    if (d >= 5.f) return 1.f;
    if (d >= 2.5f) return 0.5f;
    if (d >= 1.f) return 0.25f;
    return 0.1f;
}

void FuelingMinigameManager::StartNew(::ClientCar* car, ::FuelType* fuelType, FinishCallback finish) {
    context.ClientCar = car;
    context.FuelType = fuelType;
    FueledAmount = 0.f;
    const float unitPrice = fuelType ? fuelType->MyStorePrice() : 0.f;
    float fill = 0.f;
    if (CisternsManager* cisterns = CisternsManager::Instance)
        if (FuelCistern* cistern = cisterns->FindCisternWithFuelType(fuelType)) fill = cistern->FillAmount();
    const int wish = engine::Random::Range(5, 11) * 10;
    SetTarget(TargetPriceFor(fill, unitPrice, wish), unitPrice, fill);
    onFinish = std::move(finish);
    running = true;
    // Targets, callback and running are set before the screen is shown, so code run by Show
    // already finds the new fueling.
    if (GameManager* game = GameManager::Instance)
        if (MainUIManager* ui = game->mainUIManager.Get(); ui && ui->FuelingScreen) ui->FuelingScreen->Show();
    stopped = false;
    stop = false;
}

void FuelingMinigameManager::HandleHoldFuel(float holdMultiplier) {
    if (!running) return;
    // The distance has no sign, so the pour also speeds up again the further it goes past the
    // target.
    const float d = std::fabs(TargetFuelAmount - FueledAmount);
    if (!stop) {
        if (FueledAmount < MaxFuelAmount)
            FueledAmount = std::min(FueledAmount + StepFactor(d) * engine::Time::deltaTime * fuelingSpeed * holdMultiplier,
                                    MaxFuelAmount);
        else
            OnExcededMaxAmount.Invoke();
    }
    // Passing the target halts the pour once per fueling: stop ends after stoppedTimeMax, while
    // stopped stays set until StartNew and keeps the pause from coming back.
    if (!stopped && !stop && FueledAmount > TargetFuelAmount) {
        stopped = true;
        stop = true;
        stoppedTime = engine::Time::time;
    }
}

float FuelingMinigameManager::GetFueledAmountPrice() const {
    return context.FuelType ? FueledAmount * context.FuelType->MyStorePrice() : 0.f;
}

void FuelingMinigameManager::FinishFueling() {
    if (!running) return;
    running = false;
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // the next fueling does not lose its new onFinish.
    FinishCallback finish = std::move(onFinish);
    onFinish = nullptr;
    if (finish) finish(FinishContext{TargetFuelAmount, FueledAmount, TargetFuelPrice, GetFueledAmountPrice()});
}

void FuelingMinigameManager::Update() {
    if (stop && engine::Time::time - stoppedTime > stoppedTimeMax) stop = false;
}
