#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace engine {

class RectTransform;

enum class SelectionState { Normal = 0, Highlighted, Pressed, Selected, Disabled };

// Base of the controls the player presses. A control is usable when it is interactable and
// every canvas group above it allows interaction. Its target graphic is tinted by its state:
// disabled while not usable, pressed while held, highlighted while the mouse is over it,
// selected while it has the keyboard and gamepad focus, else normal. The tint follows the state
// every frame, so a control that woke inside a hidden view looks right as soon as it shows.
class Selectable : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler, public ISelectHandler,
                   public IDeselectHandler {
public:
    static void Reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.9f, 0.9f, 0.9f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.9f, 0.9f, 0.9f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool on);
    RectTransform* rectTransform() const;
    SelectionState currentSelectionState() const;
    bool isHighlighted() const { return hovered_; }
    bool isSelected() const { return selected_; }
    // Gives this control the keyboard and gamepad focus.
    void Select();

    // Every enabled selectable of every world, in the order they were enabled.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void SetPressed(bool pressed);
    void RefreshTint(bool everyFrame = false);
    SelectionState StateFor(bool usable) const;
    bool LooksInteractable() const;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
