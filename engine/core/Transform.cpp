/*
 * Keeps a tree of local poses and works out world poses on demand. Reading a world position,
 * rotation or scale under a parent stores the result, and flags up the tree record that something
 * below holds one. Each setter ends in Touch, which drops the stored values that went stale here
 * and below, stamps a new version and reports the move if someone watches this subtree. Child
 * order is kept separately, with each child's noted place renumbered only when asked for.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace engine {
namespace {
// One counter serves every transform, so a new stamp is higher than any given before. version()
// relies on this.
unsigned long long g_transformVersion = 0;
unsigned long long g_layoutChanges = 0;
bool (*g_moveListener)(Transform*) = nullptr;

// The same value to the bit (unlike ==, which takes -0 for 0): only then is a kept world
// value worked out from it still exact.
template <class V>
bool SameBits(const V& a, const V& b) {
    // Zero and negative zero count as different here, and a NaN equals one with the same bits.
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}

unsigned long long Transform::LayoutChanges() { return g_layoutChanges; }
void Transform::NoteLayoutChange() { ++g_layoutChanges; }

// The copy takes only the local pose: it starts without the parent, children or stored world
// values of the original.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      version_(++g_transformVersion) {
    SetLifecycleHooks(LifecycleHooksOf<Transform>());
}

Transform::~Transform() = default;

void Transform::NoteKept(unsigned char what) const {
    kept_ |= what;
    // Keeps the rule that a flagged transform has flagged ancestors, which is why the climb can
    // stop at the first one already set.
    for (const Transform* t = this; t && !t->keptBelow_; t = t->parent_) t->keptBelow_ = true;
}

// The argument names the values stale on this transform; a zero means nothing changed. Children
// lose everything, because a parent's rotation or scale also moves them, while here a new rotation
// leaves the stored position good. An unflagged subtree holds nothing and is skipped.
void Transform::ForgetWorldPose(unsigned char own) {
    if (!keptBelow_ || !own) return;
    kept_ &= static_cast<unsigned char>(~own);
    for (Transform* c : children_) c->ForgetWorldPose(kAllKept);
    keptBelow_ = kept_ != 0;
}

void Transform::Touch(unsigned char own) {
    ForgetWorldPose(own);
    version_ = ++g_transformVersion;
    // Once the listener has returned true, further moves stay silent while moveReported_ is set.
    if (watchesBelow_ > 0 && !moveReported_) ReportMove();
}

void Transform::AddChild(Transform* child) {
    const size_t at = children_.size();
    child->siblingIndex_ = static_cast<int>(at);
    children_.push_back(child);
    // numbered_ counts the leading children whose noted place is known to be right. It grows here
    // only if no stale child comes before the new one.
    if (numbered_ == at) numbered_ = static_cast<unsigned>(at + 1);
}

size_t Transform::PlaceOf(const Transform* child) const {
    const size_t noted = static_cast<size_t>(child->siblingIndex_);
    // A noted place is trusted only if the list really has the child there. After removing B from
    // A, B, C, D, numbered_ is 1 and D still notes 3; the loop below then renumbers C to 1 and D
    // to 2. A transform that is not a child yields the list's size.
    if (child->siblingIndex_ >= 0 && noted < children_.size() && children_[noted] == child) return noted;
    // Note the places from the first stale one on, up to the child's.
    for (size_t i = numbered_; i < children_.size(); ++i) {
        children_[i]->siblingIndex_ = static_cast<int>(i);
        numbered_ = static_cast<unsigned>(i + 1);
        if (children_[i] == child) return i;
    }
    return children_.size();
}

void Transform::RemoveChild(Transform* child) {
    const size_t i = PlaceOf(child);
    if (i >= children_.size()) return;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    child->siblingIndex_ = -1;
    // Everything behind the gap has moved down by one, so those notes are stale.
    if (numbered_ > i) numbered_ = static_cast<unsigned>(i);
}

void Transform::SetMoveListener(bool (*listener)(Transform*)) { g_moveListener = listener; }

void Transform::ReportMove() {
    if (g_moveListener) moveReported_ = g_moveListener(this);
}

void Transform::AddMoveWatch() {
    ++ownWatches_;
    // Each watch is counted on the transform and on every ancestor, so Touch can tell from one
    // number whether a move matters to anyone. SetParent must carry these counts over.
    for (Transform* t = this; t; t = t->parent_) ++t->watchesBelow_;
}

void Transform::RemoveMoveWatch() {
    if (ownWatches_ <= 0) return;
    --ownWatches_;
    for (Transform* t = this; t; t = t->parent_) --t->watchesBelow_;
}

unsigned long long Transform::version() const {
    unsigned long long v = version_;
    // A change to any ancestor raises this maximum, so comparing one number shows whether the
    // world pose may have changed.
    for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuse to make an object its own ancestor.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // The world pose is needed only to keep it (an object made under a parent skips this).
    glm::vec3 wp(0.f), ws(1.f);
    glm::quat wr(1.f, 0.f, 0.f, 0.f);
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Transform* old = parent_;
    NoteIfWatched(old);
    NoteIfWatched(parent);
    if (parent_) parent_->RemoveChild(this);
    // The old ancestors give up this subtree's watches before parent_ changes; the new ones
    // receive them below.
    for (Transform* p = parent_; p && watchesBelow_; p = p->parent_) p->watchesBelow_ -= watchesBelow_;
    parent_ = parent;
    // Stored values must go before joining the new parent, whose ancestors may not be flagged as
    // having any below them.
    ForgetWorldPose(kAllKept);
    for (Transform* p = parent_; p && watchesBelow_; p = p->parent_) p->watchesBelow_ += watchesBelow_;
    GameObject::NoteHierarchyChange();
    if (parent_) parent_->AddChild(this);
    if (worldPositionStays) {
        // These convert through the new parent, so parent_ must already be set. For scale, a world
        // 2 under a parent of 4 gives a local 0.5; a parent scale of 0 keeps the world value
        // instead of dividing.
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // (the hierarchy change above already counted for the layout)
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // The scale was written directly, so this call is what drops its stored world value and stamps
    // the change.
    Touch(kAllKept);
    GameObject* g = gameObject();
    if (g && g->world()) g->world()->ParentChanged(g, old);
    if (g) g->RefreshActive();
}

// A shorter SetParent for a transform without a parent or watches. The parent must not be null,
// and the local pose is kept as it is, so the world pose follows the new parent.
void Transform::JoinParentAsNew(Transform* parent) {
    NoteIfWatched(parent);
    parent_ = parent;
    ForgetWorldPose(kAllKept);
    GameObject::NoteHierarchyChange();
    parent_->AddChild(this);
    Touch(kAllKept);
    // Under a parent that is on, nothing changes (most new children): no call.
    if (GameObject* g = gameObject())
        if (g->activeInHierarchy_ != (g->activeSelf_ && parent->gameObject()->activeInHierarchy_))
            g->RefreshActive();
}

// Each part names a direct child of the one before, and the first match is taken without trying
// later namesakes. An empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroying()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        GameObject* g = gameObject();
        if (g && g->world()) {
            auto& roots = g->world()->RootObjects();
            // The list was just closed up, so the object's noted place is its place.
            const long long i = g->rootIndex_;
            if (i >= 0 && static_cast<size_t>(i) < roots.size() && roots[static_cast<size_t>(i)] == g)
                return static_cast<int>(i);
            // If the noted place does not match, the list is searched; an object not in it reports
            // 0.
            auto it = std::find(roots.begin(), roots.end(), g);
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    return static_cast<int>(parent_->PlaceOf(this));
}

// Roots are left alone. Order does not affect the pose, so no new version is stamped.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    // Already there: nothing moves (and the interface has nothing to lay out again).
    const int last = static_cast<int>(parent_->children_.size()) - 1;
    if (std::clamp(index, 0, last) == static_cast<int>(parent_->PlaceOf(this))) return;
    NoteIfWatched(parent_);
    Transform* p = parent_;
    p->RemoveChild(this);
    auto& v = p->children_;
    // The list is now one shorter, so its size means the end: with three children,
    // SetAsLastSibling passes 3, which becomes 2.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    siblingIndex_ = index;
    // Children after the insertion point have shifted and need renumbering.
    if (p->numbered_ > static_cast<unsigned>(index)) p->numbered_ = static_cast<unsigned>(index);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetLocalPosition(glm::vec3 p) {
    // Going from 0 to -0 is no move for watchers, yet the bit comparison below still drops the
    // stored position.
    if (p != localPosition_) NoteIfWatched();
    const unsigned char stale = SameBits(p, localPosition_) ? 0 : kPositionKept;
    localPosition_ = p;
    Touch(stale);
}
void Transform::SetLocalRotation(glm::quat q) {
    // Stored at unit length, so composing rotations does not bring in scale.
    const glm::quat n = glm::normalize(q);
    if (n != localRotation_) NoteIfWatched();
    const unsigned char stale = SameBits(n, localRotation_) ? 0 : kRotationKept;
    localRotation_ = n;
    Touch(stale);
}
void Transform::SetLocalScale(glm::vec3 s) {
    if (s != localScale_) NoteIfWatched();
    const unsigned char stale = SameBits(s, localScale_) ? 0 : kScaleKept;
    localScale_ = s;
    Touch(stale);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, and after that the parent's
    // matrix. Nothing is stored, so each call climbs to the root.
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!(kept_ & kPositionKept)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        NoteKept(kPositionKept);
    }
    return worldPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
    const glm::vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (local != localPosition_) NoteIfWatched();
    const unsigned char stale = SameBits(local, localPosition_) ? 0 : kPositionKept;
    localPosition_ = local;
    Touch(stale);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!(kept_ & kRotationKept)) {
        // Normalized at each level to keep rounding errors from building up down a deep tree.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        NoteKept(kRotationKept);
    }
    return worldRotation_;
}

void Transform::SetRotation(glm::quat q) {
    const glm::quat local = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    if (local != localRotation_) NoteIfWatched();
    const unsigned char stale = SameBits(local, localRotation_) ? 0 : kRotationKept;
    localRotation_ = local;
    Touch(stale);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!(kept_ & kScaleKept)) {
        // Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated
        // parent with uneven scale.
        worldScale_ = parent_->lossyScale() * localScale_;
        NoteKept(kScaleKept);
    }
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    // With scale 2, position x = 1 and no rotation, a point at x = 3 lands at 7 in the parent's
    // space.
    glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    // Undoes TransformPoint from the root down: x = 7 gives (7 - 1) / 2 = 3. An axis scaled to
    // zero cannot be undone and yields 0.
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0.f, localScale_.y != 0 ? v.y / localScale_.y : 0.f,
            localScale_.z != 0 ? v.z / localScale_.z : 0.f};
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 d = worldPoint - position();
    // A point closer than about 1e-6 gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

}  // namespace engine
