#include "game/player/ControllerRotationAreaUI.h"

#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"

ENGINE_REGISTER_COMPONENT(ControllerRotationAreaUI);

void ControllerRotationAreaUI::Reflect(engine::TypeBuilder<ControllerRotationAreaUI>& t) {
    t.Field("scaleFactor", &ControllerRotationAreaUI::scaleFactor);
}

void ControllerRotationAreaUI::Start() {
    const int height = engine::Camera::screenHeight();
    RectHeight = height > 0 ? static_cast<float>(height) : 480.f;
}

void ControllerRotationAreaUI::OnDrag(engine::PointerEventData& eventData) {
    // A finger's control: the desktop mouse looks through its own binding, and a mouse drag here
    // too would turn the player twice (or turn it while the player aims a long press).
    if (eventData.pointerId < 0) return;
    e_OnPlayerRotationControllerDrag.Invoke(eventData.delta * scaleFactor / RectHeight);
}
