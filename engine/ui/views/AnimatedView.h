#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;

// A panel that shows and hides with a fade and a scale from `hiddenScale` times its own scale
// (a tween of its canvas group's alpha and its scale). Showing or hiding while the other
// animation runs turns it round from where it is. A hidden view lets the pointer through; its
// object stays active. Runs on real time, so a sped-up game does not rush the interface.
class AnimatedView : public Behaviour {
    ENGINE_COMPONENT(AnimatedView)
public:
    static void Reflect(TypeBuilder<AnimatedView>& t);

    enum class State { Hidden, Showing, Visible, Hiding };

    float showDuration = 0.25f;
    float hideDuration = 0.2f;
    bool animateAlpha = true;
    bool animateScale = true;
    float hiddenScale = 0.85f;
    bool startHidden = false;

    Event<> onShown;   // a show has finished
    Event<> onHidden;  // a hide has finished

    void Show();
    void Hide();
    void InstantShow();
    void InstantHide();

    // A show animation is running.
    bool IsShowing() const { return state_ == State::Showing; }
    // Fully shown.
    bool IsVisible() const { return state_ == State::Visible; }
    bool IsHiding() const { return state_ == State::Hiding; }
    bool IsHidden() const { return state_ == State::Hidden; }
    State state() const { return state_; }
    float progress() const { return progress_; }  // 0 hidden .. 1 shown

    void Awake() override;
    void OnDestroy() override;

private:
    void Animate(float to, float duration);
    void Apply();
    void Finish();
    CanvasGroup* Group();

    State state_ = State::Visible;
    float progress_ = 1.f;
    glm::vec3 shownScale_{1.f};
    bool awoken_ = false;
    bool changedBeforeAwake_ = false;
    tween::TweenHandle tween_;
};

}  // namespace engine
