#include "game/scene/ScreenAspectScaler.h"

#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

ENGINE_REGISTER_COMPONENT(ScreenAspectScaler);

void ScreenAspectScaler::Reflect(engine::TypeBuilder<ScreenAspectScaler>& t) {
    t.Field("referenceScreenSize", &ScreenAspectScaler::referenceScreenSize);
    t.Field("referenceScale", &ScreenAspectScaler::referenceScale);
    t.Field("scale", &ScreenAspectScaler::scale);
    t.Field("lastAspectRatio", &ScreenAspectScaler::lastAspectRatio);
}

void ScreenAspectScaler::LateUpdate() {
    // A reference or a screen without width has no aspect: dividing by it would turn the
    // object's scale into infinities, so the authored scale stays.
    const int width = engine::Screen::width();
    if (width <= 0 || referenceScreenSize.x == 0.f) return;
    const float aspect = static_cast<float>(engine::Screen::height()) / static_cast<float>(width);
    if (aspect == lastAspectRatio) return;
    const float d = (referenceScreenSize.y / referenceScreenSize.x - aspect) * scale;
    transform()->SetLocalScale(referenceScale + glm::vec3(d, d, d));
    lastAspectRatio = aspect;
}
