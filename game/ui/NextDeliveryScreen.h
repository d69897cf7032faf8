#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class CartEntry;

// The next-delivery panel: the countdown of the first pending order, its premium price for
// delivering now, the advert speed-up and the delivery-ready badge.
class NextDeliveryScreen : public BaseUIScreen {
    ENGINE_COMPONENT(NextDeliveryScreen)
public:
    static void Reflect(engine::TypeBuilder<NextDeliveryScreen>& t);

    engine::Ref<engine::Text> TimeLabel;
    // The order counted down; only compared, never read after it is gone.
    CartEntry* currentOrder = nullptr;
    engine::Ref<engine::AnimatedView> DeliveryReady;
    int premiumVal = 0;
    engine::Ref<engine::Text> premiumPrice;
    engine::Ref<engine::GameObject> premiumSpeed;
    engine::Ref<engine::GameObject> advertSpeed;
    engine::Ref<engine::RectTransform> ToShift;

    static constexpr float kHideDelaySeconds = 2.5f;
    static constexpr float kReadyBadgeSeconds = 3.f;
    static constexpr float kSecondsPerPremium = 30.f;

    void Show() override;
    void UpdateNextDelivery(CartEntry* order);
    void UpdateRemainingTime(float time);
    void ShowDeliveryReady();
    void SpeedUpPremium();
    void SpeedUpAdvert();

private:
    void SetSpeedUpsActive(bool active);
    engine::Routine HideWhenStillEmpty();
    engine::Routine HideBadgeLater();
};
