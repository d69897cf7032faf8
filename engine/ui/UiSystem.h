#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class CanvasGroup;
class LayoutGroup;
class Graphic;
class GameObject;
class RectTransform;

// Lays out every canvas of a world and keeps the result as one draw list in draw order (what
// is drawn later is on top): canvases by sorting order, then each canvas's elements in
// hierarchy order, with canvases that override sorting taken out of their parent's order.
// The pointer ray-cast walks the same list from the top.
//
// The layout runs only when something it reads changed: a watched transform (see
// Transform::WatchForLayout: pose, hierarchy, active flag, components, enabled switches), a
// rectangle, a canvas, canvas group or layout group setting, the screen size, or a canvas or
// element added or destroyed. A pass that itself moved something is followed by one more, as
// laying out every frame would have done; then an idle interface costs nothing.
class UiSystem : public WorldSystem {
public:
    struct DrawItem {
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;  // the canvas whose sorting it takes
        Canvas* root = nullptr;    // the root canvas it lies on
        float alpha = 1.f;         // product of the canvas groups above it
        bool blocksRaycasts = true;
        bool clipped = false;
        glm::vec4 clip{0.f};  // screen min x, min y, max x, max y when clipped
        bool onScreen = true;  // false on a world-space canvas
        int sortingOrder = 0;
    };

    static UiSystem* Current();
    static void MarkCurrentDirty();

    // After the input devices are latched, before the event system routes the pointer.
    int Order() const override { return -60; }
    void BeginFrame(float unscaledDeltaTime) override;
    void OnObjectDestroyed(Object* object) override;

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

    // Lays everything out now.
    void Layout();
    // Lays out again only when something was added, removed, switched or destroyed since.
    void EnsureLayout();
    bool NeedsLayout() const;
    // Which layout pass (of any world) ran last. What a pass left on the rectangles holds until
    // the next pass, since a pass is skipped only when nothing it reads changed.
    static std::int64_t LatestLayoutStamp();
    // How many layout passes ran (an idle interface adds none).
    long long layoutPasses() const { return passes_; }
    void MarkDirty() { dirty_ = true; }

    const std::vector<DrawItem>& drawList() {
        EnsureLayout();
        return items_;
    }

    // Every raycast target under the screen point, top first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition);
    // The first element under the point, or an invalid result.
    RaycastResult RaycastTop(glm::vec2 screenPosition);

private:
    struct Batch {
        Canvas* canvas;
        int order;
        int sequence;
        std::vector<DrawItem> items;
    };
    struct VisitState {
        glm::mat3 matrix;
        float alpha;
        bool blocks;
        bool interactable;
        bool clipped;
        glm::vec4 clip;
        bool onScreen;
        int batch;
        Canvas* root;
    };
    static RectTransform* RectOf(GameObject* go);
    void Visit(GameObject* go, RectTransform* rect, const VisitState& parent);
    void VisitChildren(GameObject* go, RectTransform* rect, const VisitState& state);
    bool Hit(const DrawItem& item, glm::vec2 p) const;
    static RaycastResult MakeResult(const DrawItem& item, int depth, glm::vec2 p);

    std::vector<Canvas*> canvases_;
    std::vector<Batch> batches_;
    std::vector<DrawItem> items_;
    bool dirty_ = true;
    std::int64_t laidOutFrame_ = -1;
    long long passes_ = 0;
    std::int64_t stamp_ = 0;
    unsigned long long seenChanges_ = 0;
    glm::vec2 laidOutScreen_{-1.f};
};

}  // namespace engine
