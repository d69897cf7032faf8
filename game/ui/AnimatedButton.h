#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/ScrollRect.h"

// A button that squeezes while pressed and punches back on release; its click fires when the
// punch ends, about 0.1 s after the release. Dragged inside a scrolled list it scrolls the list
// instead and fires nothing.
class AnimatedButton : public engine::Button,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
    ENGINE_COMPONENT(AnimatedButton)
public:
    static void Reflect(engine::TypeBuilder<AnimatedButton>& t);

    engine::Ref<engine::ScrollRect> _objectScrollRect;
    bool _isBackButton = false;
    bool _wasClicked = false;
    bool _isDragging = false;
    glm::vec3 _baseButtonScale{1.f};

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // The end of the press animation: fires the click unless a drag began on the button.
    void HandleClick();

    static constexpr float kPressedScale = 0.75f;
    static constexpr float kScaleSeconds = 0.05f;
    static constexpr float kPunchSeconds = 0.05f;
    static constexpr float kPunch = 0.15f;

private:
    void KillTweens();
};
