#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class Text;
}
class TouchButtonUI;

// The fueling game's screen over the flap camera: the fuel's name, what has been poured and its
// price, the client's request, the hold-to-pour button and the finish button.
class FuelingScreen : public BaseUIScreen {
    ENGINE_COMPONENT(FuelingScreen)
public:
    static void Reflect(engine::TypeBuilder<FuelingScreen>& t);

    engine::Ref<engine::Text> fuelTypeNameLabel;
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Text> amountLabel;
    engine::Ref<engine::Text> infoLabel;
    engine::Ref<engine::Text> unitLabel;
    engine::Color goodInfoColor{1.f, 1.f, 1.f, 1.f};
    engine::Color badInfoColor{1.f, 0.3f, 0.25f, 1.f};
    engine::Ref<engine::GameObject> refuelButton;
    bool warningShown = false;
    bool bumpedWhileTargetAmount = false;
    bool isHolding = false;
    float startHoldTime = 0.f;

    // Hold multiplier by how long the button has been held: a slow start, full rate after 2 s.
    static float HoldMultiplier(float heldSeconds);

    void Show() override;
    void RenderLabels();
    void RefuelButtonClick();
    void RefuelButtonUp();
    void FinishButtonClick();
    void HideRefuelButton();

    void Update() override;

private:
    void HoldStep();
    void SetInfo(const char* key, const engine::Color& color);
    bool RefuelButtonTouched();

    engine::EventToken exceededToken = 0;
    bool wasTouched = false;
    engine::Ref<TouchButtonUI> refuelTouch_;
};
