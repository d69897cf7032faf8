#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// A floating joystick: it jumps to where the finger lands and passes the drag on to its stick.
class JoystickControllerUI : public engine::Behaviour,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
    ENGINE_COMPONENT(JoystickControllerUI)
public:
    static void Reflect(engine::TypeBuilder<JoystickControllerUI>& t);

    // Holds the joystick; its first child is the on-screen stick.
    engine::Ref<engine::CanvasGroup> _mainJoystickObject;
    engine::Ref<engine::RectTransform> _parentRectTransform;
    glm::vec3 _controllerBasePos{0.f};
    bool _isDragging = false;
    bool _isInputEnabled = true;

    static constexpr float kDraggingAlpha = 0.4f;

    void Start() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void HandleInput(bool isEnabled) { _isInputEnabled = isEnabled; }

private:
    engine::Transform* Joystick() const;
};
