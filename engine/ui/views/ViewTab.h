#pragma once
#include "engine/ui/views/ViewToggle.h"

namespace engine {

class AnimatedView;

// A tab: a view toggle that shows its page while on and hides it while off (animated unless
// switched without animation).
class ViewTab : public ViewToggle {
    ENGINE_COMPONENT(ViewTab)
public:
    static void Reflect(TypeBuilder<ViewTab>& t);
    Ref<AnimatedView> page;

    void Start() override;

protected:
    void ShowState(bool on) override;
};

}  // namespace engine
