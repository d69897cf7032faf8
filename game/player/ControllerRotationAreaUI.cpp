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
    e_OnPlayerRotationControllerDrag.Invoke(eventData.delta * scaleFactor / RectHeight);
}
