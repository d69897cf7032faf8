#pragma once
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Toggle.h"

namespace engine {

// A toggle of the view framework: its on and off looks cross-fade, it reports every click
// (onClick) besides its value changes (onValueChanged, with the new value), and code can switch
// it with or without the animation and with or without the callbacks.
class ViewToggle : public Toggle {
    ENGINE_COMPONENT(ViewToggle)
public:
    static void Reflect(TypeBuilder<ViewToggle>& t);

    Ref<Graphic> onGraphic;
    Ref<Graphic> offGraphic;
    float animationDuration = 0.15f;
    SceneEvent onClick;

    void SetIsOn(bool on, bool animate, bool invokeCallbacks);

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;

protected:
    void ShowState(bool on) override;
    // Whether the change being shown animates (set for the whole group switch).
    static bool Animating();

private:
    void ApplyFade();
    float fade_ = 0.f;  // 0 off look .. 1 on look
    float fadeTarget_ = 0.f;
};

}  // namespace engine
