#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

// Base of the controls the player presses. A control is usable when it is interactable and
// every canvas group above it allows interaction. Its target graphic is tinted while pressed
// and while not usable.
class Selectable : public Behaviour {
public:
    static void Reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool on);
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnDisable() override;

protected:
    void SetPressed(bool pressed);
    void RefreshTint();
    bool pressed_ = false;
};

}  // namespace engine
