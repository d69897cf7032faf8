/*
 * Places the interface's elements and answers which of them lie under a point. Registering,
 * removing or destroying a canvas marks the layout dirty, and EnsureLayout decides whether a pass
 * is due. Layout starts at each active root canvas, and Visit and VisitChildren call each other
 * down the hierarchy, passing on a copied state of matrix, fade, clip and input flags. Graphics
 * are collected in one batch per sorting canvas; the batches are sorted at the end and joined into
 * items_. The ray-casts read that list backwards, so the topmost element comes first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// glm matrices are indexed by column, so m[2] is the third column, which holds the shift.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.f);
    m[2] = glm::vec3(t, 1.f);
    return m;
}
glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
// The columns are the turned x and y axes; with y up, a positive angle turns counterclockwise.
glm::mat3 Rotate(float radians) {
    glm::mat3 m(1.f);
    const float c = std::cos(radians), s = std::sin(radians);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}
// The element's turn about the screen's axis (interface elements only turn in their plane).
float RollOf(const glm::quat& q) {
    // Follows where the turn takes the x axis and measures that direction's angle in the plane. If
    // the axis ends up pointing straight along z, it has no angle there and 0 is used.
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0.f;
    return std::atan2(x.y, x.x);
}
}  // namespace

namespace {
// One counter for the systems of all worlds, so two passes never share a stamp, even in different
// worlds.
std::int64_t g_layoutStamp = 0;
}

std::int64_t UiSystem::LatestLayoutStamp() { return g_layoutStamp; }

UiSystem* UiSystem::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<UiSystem>() : nullptr;
}

// Without a UiSystem there is nothing to mark, and one made later starts out dirty.
void UiSystem::MarkCurrentDirty() {
    if (World* w = World::Current())
        if (auto* s = w->FindSystem<UiSystem>()) s->MarkDirty();
}

void UiSystem::BeginFrame(float) { EnsureLayout(); }

void UiSystem::OnObjectDestroyed(Object* object) {
    // Only what the layout placed (or a canvas) concerns it.
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        if (g->transform()->IsWatchedForLayout()) dirty_ = true;
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        // Taken out at once, because the next pass calls into every pointer in canvases_.
        std::erase(canvases_, canvas);
        dirty_ = true;
    }
    if (c->gameObject() && c->gameObject()->transform()->IsWatchedForLayout()) dirty_ = true;
}

void UiSystem::RegisterCanvas(Canvas* c) {
    // Registering twice keeps the first position, which matters because the position breaks ties
    // between equal sorting orders.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    dirty_ = true;
}

void UiSystem::UnregisterCanvas(Canvas* c) {
    std::erase(canvases_, c);
    dirty_ = true;
}

void UiSystem::EnsureLayout() {
    // Within a frame only an explicit mark lays out again (as before); a new frame lays out
    // when anything the layout reads changed.
    if (dirty_ || (laidOutFrame_ != Time::frameCount && NeedsLayout())) Layout();
    // Set even when no pass ran, so later calls in the same frame skip the check. If a watched
    // transform moves after the layout of frame 10, the move is picked up in frame 11, unless
    // something calls MarkDirty before that.
    laidOutFrame_ = Time::frameCount;
}

bool UiSystem::NeedsLayout() const {
    // Everything the layout reads reports its own changes: the watched transforms (pose,
    // hierarchy, active flag, components, enabled switches), the rectangles and the settings of
    // canvases, canvas groups and layout groups (UiSetting) count in Transform::LayoutChanges.
    // Only the screen size is compared.
    return dirty_ || seenChanges_ != Transform::LayoutChanges() || Screen::size() != laidOutScreen_;
}

RectTransform* UiSystem::RectOf(GameObject* go) { return RectTransform::Of(go); }

void UiSystem::Layout() {
    // Cleared before the work starts, so a mark made during the pass survives and asks for another
    // one.
    dirty_ = false;
    laidOutFrame_ = Time::frameCount;
    ++passes_;
    stamp_ = ++g_layoutStamp;
    // Changes the pass makes itself (its first placements, layout groups moving children) call
    // for one more pass, as they did when every frame laid out.
    const unsigned long long changesBefore = Transform::LayoutChanges();
    batches_.clear();
    items_.clear();
    // Root canvases, in the order they were enabled.
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        // Inactive canvases are watched too, so that switching one on is noticed. Nested canvases
        // are not roots; Visit reaches them through their parents.
        c->transform()->WatchForLayout();
        if (c->IsActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }

    const glm::vec2 screen = Screen::size();
    laidOutScreen_ = screen;
    for (Canvas* c : roots) {
        RectTransform* rt = RectOf(c->gameObject());
        if (!rt) continue;
        VisitState st{};
        st.alpha = 1.f;
        st.blocks = true;
        st.interactable = true;
        st.clipped = false;
        st.onScreen = c->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        st.root = c;
        batches_.push_back(Batch{c, c->sortingOrder, int(batches_.size()), {}});
        // An index and not a pointer, because nested canvases append to batches_ during the walk
        // and may move its storage.
        st.batch = int(batches_.size()) - 1;
        if (st.onScreen) {
            const float scale = c->EffectiveScale();
            // The canvas covers the screen: its size follows the screen, its pivot is the centre.
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetPivot({0.5f, 0.5f});
            // The size is in canvas units: a 1920 by 1080 screen at scale 1.5 gives 1280 by 720.
            // The matrix below scales back and puts the centre at (960, 540), so the canvas corner
            // (640, 360) lands on (1920, 1080).
            rt->SetSizeDelta(screen / scale);
            rt->LayoutPlace({0.f, 0.f}, {0.5f, 0.5f});
            st.matrix = Translate(screen * 0.5f) * Scale({scale, scale});
        } else {
            rt->LayoutPlace({0.f, 0.f}, {0.5f, 0.5f});
            st.matrix = glm::mat3(1.f);  // canvas plane; the transform places it in the scene
        }
        rt->LayoutSetScreenMatrix(st.matrix, st.onScreen);
        // The canvas object itself may carry graphics and groups.
        Visit(c->gameObject(), rt, st);
    }
    // Sorting has to wait until the walk is over, since st.batch holds positions in this vector.
    // With roots of order 0 and 3 and a canvas of order 5 nested in the first, the nested one
    // comes last, over both roots. On equal orders the batch opened later is on top, so a nested
    // canvas covers its parent's batch.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    size_t total = 0;
    for (auto& b : batches_) total += b.items.size();
    items_.reserve(total);
    for (auto& b : batches_)
        for (auto& it : b.items) items_.push_back(it);
    // Suppose the count is 40 before a pass that makes 3 changes: 40 is stored, the count reads
    // 43, and the next frame lays out again. If that pass changes nothing, 43 is stored and the
    // layout rests.
    seenChanges_ = changesBefore;
}

// Handles one element and then its children. The caller must have set the rectangle's screen
// matrix, because the mask reads its corners. Group, canvas and mask come before the graphics, so
// they apply to the element's own graphics as well as to everything below it. The state is a copy,
// so siblings are not affected.
void UiSystem::Visit(GameObject* go, RectTransform* rect, const VisitState& parent) {
    VisitState st = parent;
    const RectTransform::Parts& parts = rect->parts();
    if (CanvasGroup* group = parts.group; group && group->IsEnabled()) {
        const float alpha = group->alpha;
        const bool blocks = group->blocksRaycasts, interactable = group->interactable;
        // A group at 0.5 under a parent at 0.8 gives 0.4; with ignoreParentGroups it stays at 0.5.
        st.alpha = group->ignoreParentGroups ? alpha : st.alpha * alpha;
        st.blocks = group->ignoreParentGroups ? blocks : (st.blocks && blocks);
        st.interactable = group->ignoreParentGroups ? interactable : (st.interactable && interactable);
    }
    rect->LayoutSetInteractable(st.interactable, stamp_);
    for (Selectable* s : parts.selectables)
        if (s->IsEnabled()) s->LayoutSetGroupsInteractable(st.interactable);
    // A root canvas already got its batch in Layout, so only nested ones open another here.
    if (Canvas* canvas = parts.canvas; canvas && canvas->IsEnabled() && canvas->overrideSorting && !canvas->isRootCanvas()) {
        batches_.push_back(Batch{canvas, canvas->sortingOrder, int(batches_.size()), {}});
        st.batch = int(batches_.size()) - 1;
    }
    if (RectMask* mask = parts.mask; mask && mask->IsEnabled() && st.onScreen) {
        glm::vec2 corners[4];
        rect->GetScreenCorners(corners);
        glm::vec4 box(corners[0], corners[0]);
        // The clip is the upright box around the corners, also for a turned mask.
        for (auto& p : corners) box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
        // Nested masks intersect. If they do not overlap, the minimum passes the maximum: 0 to 100
        // with 150 to 200 gives 150 to 100, and Hit then rejects every point.
        if (st.clipped) box = {std::max(box.x, st.clip.x), std::max(box.y, st.clip.y), std::min(box.z, st.clip.z), std::min(box.w, st.clip.w)};
        st.clip = box;
        st.clipped = true;
    }
    for (Graphic* g : parts.graphics) {
        if (!g->IsEnabled()) continue;
        Batch& b = batches_[size_t(st.batch)];
        DrawItem item;
        item.graphic = g;
        item.rect = rect;
        item.canvas = b.canvas;
        item.root = st.root;
        item.alpha = st.alpha;
        item.blocksRaycasts = st.blocks;
        item.clipped = st.clipped;
        item.clip = st.clip;
        item.onScreen = st.onScreen;
        item.sortingOrder = b.order;
        b.items.push_back(item);
    }
    // Children come after the element's own graphics and so are drawn over them within a batch.
    VisitChildren(go, rect, st);
}

void UiSystem::VisitChildren(GameObject* go, RectTransform* rect, const VisitState& st) {
    Transform* tr = go->transform();
    if (tr->childCount() == 0) return;
    if (LayoutGroup* layout = rect->parts().layout; layout && layout->IsEnabled()) {
        // Must run before the loop, since it may move the children whose positions are read there.
        layout->ArrangeChildren();
    }
    const glm::vec2 size = rect->size();
    const glm::vec2 pivot = rect->pivot();
    for (Transform* childTr : tr->children()) {
        GameObject* child = childTr->gameObject();
        // Watched even while inactive: switching it on lays out again.
        childTr->WatchForLayout();
        if (!child->activeInHierarchy()) continue;
        RectTransform* crt = RectOf(child);
        if (!crt) continue;  // not part of the interface
        // Comes before the local position is read, so the matrix is built from the position this
        // call leaves.
        crt->LayoutPlace(size, pivot);
        const glm::vec3 lp = childTr->localPosition();
        const glm::vec3 ls = childTr->localScale();
        const glm::quat lr = childTr->localRotation();
        VisitState cs = st;
        // Most elements are not turned: their turn would multiply by the identity.
        glm::mat3 placed = st.matrix * Translate({lp.x, lp.y});
        // Read from the right, a point is scaled, then turned, then shifted into the parent's
        // space.
        if (lr.w != 1.f || lr.x != 0.f || lr.y != 0.f || lr.z != 0.f) placed = placed * Rotate(RollOf(lr));
        cs.matrix = placed * Scale({ls.x, ls.y});
        crt->LayoutSetScreenMatrix(cs.matrix, st.onScreen);
        Visit(child, crt, cs);
    }
}

bool UiSystem::Hit(const DrawItem& item, glm::vec2 p) const {
    if (!item.blocksRaycasts || !item.graphic->raycastTarget) return false;
    if (!item.onScreen) {
        // A world-space canvas: where the main camera's ray through the point meets its plane.
        Camera* cam = Camera::main();
        if (!cam || !item.root) return false;
        const Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.f});
        Transform* t = item.root->transform();
        const glm::vec3 n = t->forward();
        const float denom = glm::dot(ray.direction, n);
        // A ray parallel to the plane never meets it, and the division below would blow up.
        if (std::fabs(denom) < 1e-6f) return false;
        // Distance along the ray: from z = -10 looking along +z at a plane through z = 0 it is 10.
        // A negative value means the plane lies behind the ray's origin.
        const float dist = glm::dot(t->position() - ray.origin, n) / denom;
        if (dist < 0.f) return false;
        const glm::vec3 onPlane = t->InverseTransformPoint(ray.GetPoint(dist));
        glm::vec2 local;
        return item.rect->CanvasPointToLocalPoint({onPlane.x, onPlane.y}, local) && item.rect->rect().Contains(local);
    }
    if (item.clipped && (p.x < item.clip.x || p.y < item.clip.y || p.x > item.clip.z || p.y > item.clip.w)) return false;
    return item.rect->ContainsScreenPoint(p);
}

// depth is the item's position in the draw list, so a larger value lies further on top.
RaycastResult UiSystem::MakeResult(const DrawItem& item, int depth, glm::vec2 p) {
    RaycastResult r;
    r.gameObject = item.graphic->gameObject();
    r.graphic = item.graphic;
    r.layer = item.graphic->gameObject()->layer();
    r.sortingOrder = item.sortingOrder;
    r.depth = depth;
    r.screenPosition = p;
    return r;
}

std::vector<RaycastResult> UiSystem::RaycastAll(glm::vec2 p) {
    EnsureLayout();
    std::vector<RaycastResult> out;
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        const DrawItem& item = items_[size_t(i)];
        // The alive test comes first because Hit reads the graphic.
        if (!item.graphic->IsAlive() || !Hit(item, p)) continue;
        out.push_back(MakeResult(item, i, p));
    }
    return out;
}

// Walks like RaycastAll but stops at the first hit, and returns a default result when there is
// none.
RaycastResult UiSystem::RaycastTop(glm::vec2 p) {
    EnsureLayout();
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        const DrawItem& item = items_[size_t(i)];
        if (!item.graphic->IsAlive() || !Hit(item, p)) continue;
        return MakeResult(item, i, p);
    }
    return {};
}

}  // namespace engine
