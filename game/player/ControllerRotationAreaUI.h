#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

// The screen area whose drags turn the player in the alternative look style.
class ControllerRotationAreaUI : public engine::Behaviour,
                                 public engine::IBeginDragHandler,
                                 public engine::IDragHandler,
                                 public engine::IEndDragHandler {
    ENGINE_COMPONENT(ControllerRotationAreaUI)
public:
    static void Reflect(engine::TypeBuilder<ControllerRotationAreaUI>& t);

    float RectHeight = 480.f;
    float scaleFactor = 300.f;
    // A drag, as a share of the screen height times scaleFactor.
    static inline engine::Event<glm::vec2>& e_OnPlayerRotationControllerDrag = *new engine::Event<glm::vec2>();

    void Start() override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}
};
