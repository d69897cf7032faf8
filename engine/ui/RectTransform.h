#pragma once
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/InlineVector.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include <vector>
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;
class Selectable;

// The rectangle of an interface element inside its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of itself), the pivot's offset from the anchors and the size
// beyond what the anchors span. Positions are in canvas units with y up.
//
// The element's Transform keeps the pivot's local position, so code that moves the transform
// (a tween, a drag) moves the element and the anchored position follows at the next layout.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(glm::vec2 v) { Set(anchorMax_, v); }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(glm::vec2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(glm::vec2 v) { Set(sizeDelta_, v); }
    // Sets the size along one axis whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space (origin at the pivot), from the last known parent size.
    Rect rect() const;
    glm::vec2 size() const;

    // Element space -> screen pixels, as of the last layout (screen-space canvases).
    const glm::mat3& localToScreen() const { return toScreen_; }
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    // On a world-space canvas: a point of the canvas plane (its root's local x, y) to this
    // element's space, as of the last layout.
    bool CanvasPointToLocalPoint(glm::vec2 canvasPoint, glm::vec2& local) const;
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(glm::vec2 out[4]) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // True once a layout has placed the element on a screen-space canvas.
    bool isPlacedOnScreen() const { return onScreen_; }

    // Layout plumbing: called by the interface system each layout pass.
    void LayoutPlace(glm::vec2 parentSize, glm::vec2 parentPivot);
    void LayoutSetScreenMatrix(const glm::mat3& m, bool onScreen);
    // Whether the canvas groups above allow interaction, as the last layout found it, and that
    // layout's stamp (controls read it instead of walking their parents every frame).
    void LayoutSetInteractable(bool on, std::int64_t frame) {
        groupsInteractable_ = on;
        interactableFrame_ = frame;
    }
    bool groupsInteractable() const { return groupsInteractable_; }
    std::int64_t interactableFrame() const { return interactableFrame_; }
    glm::vec2 parentSize() const { return parentSize_; }

    // The interface components on this object, looked up again only when a component is added
    // to it or taken from it (which its transform counts), so a layout pass does not search
    // every object's components. They are the object's own components, alive as long as they
    // are listed here (a component destroyed alone leaves the object, which counts).
    struct Parts {
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
        RectMask* mask = nullptr;
        LayoutGroup* layout = nullptr;
        // Most elements have one graphic and at most one control: both kept inline.
        InlineVector<Graphic*, 2> graphics;
        InlineVector<Selectable*, 1> selectables;
        int groupCount = 0;  // canvas groups on the object (`group` is the last)
        bool known = false;
        std::uint32_t componentChanges = 0;  // the transform's count when they were found
    };
    const Parts& parts() const;
    // The object's rectangle, kept on its transform once found (null for a scene object).
    static RectTransform* Of(const GameObject* object);
    // Whether the object has a rectangle that is not being destroyed, as GetComponent would
    // find it (asked by every graphic and control as it wakes).
    static bool IsOn(const GameObject* object);

private:
    void Apply();
    // Whether the screen matrix can be undone; works the inverse out once per placement.
    bool Invertible() const;
    // Sets one of the rectangle's values; a new value counts as a layout change.
    void Set(glm::vec2& field, glm::vec2 v);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.f};
    glm::vec2 sizeDelta_{100.f, 100.f};

    glm::vec2 parentSize_{0.f};
    glm::vec2 parentPivot_{0.5f, 0.5f};
    bool placed_ = false;
    glm::vec2 writtenLocal_{0.f};
    glm::mat3 toScreen_{1.f};
    // The way back from the screen, worked out when first asked for after a layout placed the
    // element (most elements are never asked).
    mutable glm::mat3 fromScreen_{1.f};
    mutable bool invertible_ = true;
    mutable bool inverseKnown_ = true;
    // The parts found last. A copy of the element finds its own: what the original found are the
    // original's components, and the copy's transform may count as many changes.
    struct KeptParts {
        Parts parts;
        KeptParts() = default;
        KeptParts(const KeptParts&) {}
        KeptParts& operator=(const KeptParts&) {
            parts = Parts{};
            return *this;
        }
    };
    mutable KeptParts parts_;
    bool onScreen_ = false;
    bool groupsInteractable_ = true;
    std::int64_t interactableFrame_ = -1;
};

}  // namespace engine
