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
#include "engine/ui/InterfaceRole.h"

namespace engine {

class RectTransform;

enum class SelectionState { Normal = 0, Highlighted, Pressed, Selected, Disabled };

// Base of the controls the player presses. A control is usable when it is interactable and
// every canvas group above it allows interaction. Its target graphic is tinted by its state:
// disabled while not usable, pressed while held, highlighted while the mouse is over it,
// selected while it has the keyboard and gamepad focus, else normal. The tint changes only when
// the state does: on pointer, focus and press changes, on SetInteractable, when it is enabled,
// and when a layout pass finds the canvas groups above it changed (so a control that woke
// inside a hidden view looks right as soon as it shows). It costs nothing per frame.
// Change `interactable` through SetInteractable so the tint follows.
class Selectable : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler, public ISelectHandler,
                   public IDeselectHandler {
public:
    Selectable() { SetInterfaceRole(kSelectableRole); }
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

    // Sets the target graphic's tint for the current state.
    void RefreshTint();
    // Called by each layout pass with whether the canvas groups above allow interaction; the
    // tint changes only when that differs from what it was last set with.
    void LayoutSetGroupsInteractable(bool groupsAllow) {
        if (groupsAllow != tintGroups_) ApplyTint(groupsAllow);
    }

protected:
    void SetPressed(bool pressed);
    SelectionState StateFor(bool usable) const;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;

private:
    void ApplyTint(bool groupsAllow);
    bool tintGroups_ = true;  // what the canvas groups above allowed when the tint was last set
};

}  // namespace engine
