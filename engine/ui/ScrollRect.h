#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted = 0, Clamped = 1 };

// A view onto content larger than itself, moved by dragging or by the mouse wheel
// (`scrollSensitivity` view units per notch). The drag handlers are public so a
// control inside the list (a button) can hand its drag over, and the list scrolls instead.
// Clamped content never leaves the viewport's edges; with inertia the content keeps moving
// after the finger lifts and slows down.
class ScrollRect : public Behaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll rect's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed kept per second
    float scrollSensitivity = 40.f;
    Event<glm::vec2> onValueChanged;

    // 0 shows the left/bottom end, 1 the right/top end.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.f); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content and view rectangles in the view's space.
    bool Bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin, glm::vec2& viewMax) const;
    glm::vec2 ClampOffset() const;
    void MoveContentTo(glm::vec2 anchored);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.f};
    glm::vec2 contentStart_{0.f};
    glm::vec2 velocity_{0.f};
    glm::vec2 prevPosition_{0.f};
};

}  // namespace engine
