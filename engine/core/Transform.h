#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InlineVector.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the ordered list of children.
class Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    // A transform has none of the lifecycle calls (the class is final, so that is known here).
    Transform() { SetLifecycleHooks(LifecycleHooksOf<Transform>()); }
    Transform(const Transform& other);
    ~Transform() override;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    using ChildList = InlineVector<Transform*, 2>;
    const ChildList& children() const { return children_; }
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});
    void Translate(glm::vec3 delta) { SetPosition(position() + delta); }
    void Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

    // Bumped whenever this transform or an ancestor moves; physics uses it to sync bodies.
    unsigned long long version() const;

    // Physics follows the transforms its bodies sit on. A watched transform that changes, or
    // whose ancestor changes, makes the highest changed transform above it be reported once to
    // the listener (which collects it with ClearMoveReport), so a store that stands still costs
    // its bodies nothing. Each watcher adds one watch and takes it back when it goes.
    void AddMoveWatch();
    void RemoveMoveWatch();
    bool IsMoveWatched() const { return ownWatches_ > 0; }
    bool HasMoveWatchesBelow() const { return watchesBelow_ > 0; }
    bool IsMoveReported() const { return moveReported_; }
    void ClearMoveReport() { moveReported_ = false; }
    // Something a watcher reads besides the pose changed (the object's layer).
    void NoteWatchedChange() {
        if (watchesBelow_ > 0 && !moveReported_) ReportMove();
    }
    // Called with a changed transform that has watches at or below it; true when it took it.
    static void SetMoveListener(bool (*listener)(Transform*));

    // The interface layout watches the transforms it placed: a change to one of them (pose,
    // parent, sibling order, active flag, components) counts as a layout change, so the
    // interface is laid out again only when something it shows changed.
    void WatchForLayout() { layoutWatched_ = true; }
    bool IsWatchedForLayout() const { return layoutWatched_; }
    // Counts layout changes of every world; the layout compares it with what it saw last.
    static unsigned long long LayoutChanges();
    static void NoteLayoutChange();
    // The layout keeps the object's interface rectangle here (found once; forgotten whenever
    // a component is added or removed). Each addition or removal is also counted, so what the
    // rectangle keeps of the object's other components is known to be current.
    Component* cachedLayoutRect(bool& known) const {
        known = layoutRectKnown_;
        return layoutRect_;
    }
    void CacheLayoutRect(Component* rect) const {
        layoutRect_ = rect;
        layoutRectKnown_ = true;
    }
    void ForgetLayoutRect() const {
        layoutRectKnown_ = false;
        ++componentChanges_;
    }
    std::uint32_t componentChanges() const { return componentChanges_; }

private:
    friend class GameObject;
    friend class World;
    // The world pose is kept once worked out, until this transform or one above it changes (a
    // store at rest asks for the same positions every frame). Each value is worked out exactly
    // as without the keeping, so the answers are the same to the bit.
    enum : unsigned char { kPositionKept = 1, kRotationKept = 2, kScaleKept = 4, kAllKept = 7 };
    // A change of this transform: `own` are its kept values the change makes stale (none when
    // the local value was written again unchanged); every kept value below it goes.
    void Touch(unsigned char own);
    // Forgets `own` here and everything below; only the branches that keep something are
    // walked (see keptBelow_).
    void ForgetWorldPose(unsigned char own);
    void NoteKept(unsigned char what) const;
    // The only changes to children_. A child notes its place in the list, so leaving it or
    // asking for its place searches nothing; a removal leaves the places after it stale, and
    // they are noted again as they are asked for (a place is trusted only where the list holds
    // that child there), so emptying a long list costs no more than the list's own moves.
    void AddChild(Transform* child);
    void RemoveChild(Transform* child);
    // SetParent(parent, false) for a transform just made with its object (no parent, children,
    // watches or kept values yet, and not a root of its world), without what is a no-op then.
    void JoinParentAsNew(Transform* parent);
    size_t PlaceOf(const Transform* child) const;
    Transform* parent_ = nullptr;
    ChildList children_;
    mutable int siblingIndex_ = -1;
    // Every child before this place has its place noted right.
    mutable unsigned numbered_ = 0;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    unsigned long long version_ = 0;
    mutable glm::vec3 worldPosition_{0.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable unsigned char kept_ = 0;
    // Something at or below this transform keeps a value (it may be stale-true above a branch
    // that forgot: that only costs a look).
    mutable bool keptBelow_ = false;
    // Move watches on this transform, and on it and everything below it.
    int ownWatches_ = 0;
    int watchesBelow_ = 0;
    bool moveReported_ = false;
    void ReportMove();
    bool layoutWatched_ = false;
    mutable bool layoutRectKnown_ = false;
    mutable std::uint32_t componentChanges_ = 0;
    mutable Component* layoutRect_ = nullptr;
    // Notes a layout change when this transform (or, for hierarchy changes, `other`) is watched.
    void NoteIfWatched(const Transform* other = nullptr) const {
        if (layoutWatched_ || (other && other->layoutWatched_)) NoteLayoutChange();
    }
};

}  // namespace engine
