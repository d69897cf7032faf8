#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class CanvasGroup;

// An animated view container: a panel that fades in and out. A hidden view keeps its object
// active but draws nothing and lets the pointer through (through the CanvasGroup on its object,
// added when missing). `showing` is true while the show animation runs, `visible` once shown.
class UIView : public Behaviour {
    ENGINE_COMPONENT(UIView)
public:
    static void Reflect(TypeBuilder<UIView>& t);
    bool startHidden = true;
    float showDuration = 0.2f;

    void Show();
    void Hide();
    void InstantHide();
    bool IsShowing() const { return showing_; }
    bool IsVisible() const { return visible_; }

    Event<> OnShown;
    Event<> OnHidden;

    void Awake() override;
    void Update() override;

private:
    CanvasGroup* Group();
    void Apply(float alpha);
    bool showing_ = false;
    bool visible_ = false;
    float shownFor_ = 0.f;
};

}  // namespace engine
