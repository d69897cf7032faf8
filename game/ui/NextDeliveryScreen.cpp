/*
 * UpdateNextDelivery drives the panel: it compares the given order with currentOrder, opens the
 * panel when a first order appears, starts a delayed close when there is none, and refreshes the
 * countdown on each call with an order. UpdateRemainingTime also works out premiumVal, which
 * SpeedUpPremium later checks and charges, so the price shown and the price paid are the same
 * number. ShowDeliveryReady sets the countdown to zero and puts up the badge for a few seconds.
 */
#include "game/ui/NextDeliveryScreen.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/Utils.h"
#include "game/core/save/CartEntry.h"
#include "game/store/OrdersManager.h"

ENGINE_REGISTER_COMPONENT(NextDeliveryScreen);

void NextDeliveryScreen::Reflect(engine::TypeBuilder<NextDeliveryScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("TimeLabel", &NextDeliveryScreen::TimeLabel);
    t.Field("DeliveryReady", &NextDeliveryScreen::DeliveryReady);
    t.Field("premiumPrice", &NextDeliveryScreen::premiumPrice);
    t.Field("premiumSpeed", &NextDeliveryScreen::premiumSpeed);
    t.Field("advertSpeed", &NextDeliveryScreen::advertSpeed);
    t.Field("ToShift", &NextDeliveryScreen::ToShift);
    t.Method("SpeedUpPremium", &NextDeliveryScreen::SpeedUpPremium);
    t.Method("SpeedUpAdvert", &NextDeliveryScreen::SpeedUpAdvert);
}

namespace {
void PlayUi(UIClipType clip) {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(clip);
}
}  // namespace

void NextDeliveryScreen::Show() {
    BaseUIScreen::Show();
    PlayUi(UIClipType::NOTIFICATION);
}

void NextDeliveryScreen::SetSpeedUpsActive(bool active) {
    if (premiumSpeed) premiumSpeed->SetActive(active);
    if (advertSpeed) advertSpeed->SetActive(active);
}

void NextDeliveryScreen::UpdateNextDelivery(CartEntry* order) {
    if (order != currentOrder) {
        if (order) {
            SetSpeedUpsActive(true);
            // Going straight from one order to the next keeps the panel as it is, without opening
            // it again or repeating the notification sound.
            if (!currentOrder) Show();
        } else {
            // The routine waits before it looks at currentOrder, so it sees the null assigned
            // below.
            StartCoroutine(HideWhenStillEmpty());
        }
        currentOrder = order;
    }
    if (order) UpdateRemainingTime(order->remainingOrderTime);
}

engine::Routine NextDeliveryScreen::HideWhenStillEmpty() {
    co_await engine::WaitForSeconds{kHideDelaySeconds};
    // An order that arrived during the wait has set currentOrder again, and the panel then stays
    // open.
    if (!currentOrder) Hide();
}

void NextDeliveryScreen::UpdateRemainingTime(float time) {
    if (TimeLabel)
        TimeLabel->SetText(LocalizationManager::GetLocalizedString("UI_NEXT_DELIVERY") + " " + Utils::FormatTime(time));
    // One premium for each started block of 30 seconds: 29 s gives 0 + 1 = 1, 30 s gives 1 + 1 =
    // 2, 65 s gives 2 + 1 = 3. Under 0.01 s the price is 0, where the + 1 would still ask for one.
    premiumVal = time < 0.01f ? 0 : static_cast<int>(time / kSecondsPerPremium) + 1;
    if (premiumPrice) premiumPrice->SetText("<sprite index=1> " + std::to_string(premiumVal));
}

void NextDeliveryScreen::ShowDeliveryReady() {
    // Zero time also brings premiumVal down to 0, so no price from the finished countdown is left
    // behind.
    UpdateRemainingTime(0.f);
    if (TimeLabel) engine::tween::PunchScale(TimeLabel->transform(), glm::vec3(0.2f), 0.7f, 5, 1.f);
    engine::Log::Info(fmt::format("Showing delivery ready! {}", engine::Time::time));
    SetSpeedUpsActive(false);
    if (DeliveryReady) DeliveryReady->Show();
    StartCoroutine(HideBadgeLater());
}

engine::Routine NextDeliveryScreen::HideBadgeLater() {
    co_await engine::WaitForSeconds{kReadyBadgeSeconds};
    if (DeliveryReady) DeliveryReady->Hide();
}

void NextDeliveryScreen::SpeedUpPremium() {
    PlayUi(UIClipType::CLICK);
    GameManager* game = GameManager::Instance;
    // premiumVal dates from the last UpdateRemainingTime call. Too little premium ends the method
    // here, after the click sound but before anything is charged.
    if (!game || !game->HasEnoughPremium(premiumVal)) return;
    game->DecreasePremium(premiumVal);
    if (OrdersManager* orders = OrdersManager::Instance) orders->SpeedUpCurrentOrder();
}

void NextDeliveryScreen::SpeedUpAdvert() {
    PlayUi(UIClipType::CLICK);
    // Nothing is sped up in this method; it only asks for the rewarded advert and passes on which
    // reward it is for.
    if (GameManager* game = GameManager::Instance) game->ShowRewarded(RewardedType::SPEED_UP_DEILIVERY, 0);
}
