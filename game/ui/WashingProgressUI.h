#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class AnimatedView;
class Text;
class UiImage;
}  // namespace engine

// The hand wash's progress bar: a filled bar and the percentage, shown while the player holds a
// bay's washing gun.
class WashingProgressUI : public engine::Behaviour {
    ENGINE_COMPONENT(WashingProgressUI)
public:
    engine::Ref<engine::AnimatedView> uiView;
    engine::Ref<engine::UiImage> fillImage;
    engine::Ref<engine::Text> fillLabel;

    static void Reflect(engine::TypeBuilder<WashingProgressUI>& t);

    void Show();
    void Hide();
    // `fill` from 0 to 1 (kept inside it): the bar's fill and "<whole percent>%".
    void Render(float fill);
};
