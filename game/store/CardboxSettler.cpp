#include "game/store/CardboxSettler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/store/CardboxGeneral.h"

namespace {
// A box counts as upright when one of its axes is within about a degree of the vertical, and
// ground as flat when its normal is.
constexpr float kUpright = 0.9998f;
// A box whose bottom is this close to the ground under it lies on it.
constexpr float kLyingGap = 0.01f;
// The ground under the corners and the middle of a box is flat when all five agree this well.
constexpr float kFlatness = 0.005f;
// The five rays down start this far inside the box's bottom, and this far in from its sides.
constexpr float kRayLift = 0.05f;
constexpr float kRayInset = 0.01f;
constexpr float kRayLength = 20.f;
// Contacts closer than this are resting contacts, not an overlap.
constexpr float kOverlapMargin = 0.02f;
// Still: slower than this for this many steps in a row.
constexpr float kStillSpeed = 0.02f;
constexpr float kStillTurn = 0.05f;
constexpr int kStillSteps = 5;

int CollisionMask(int layer) {
    int mask = 0;
    for (int other = 0; other < 32; ++other)
        if (!engine::Physics::GetIgnoreLayerCollision(layer, other)) mask |= 1 << other;
    return mask;
}

// The one solid collider of a loose box, on the box itself (its products' colliders are off
// while they are packed), or null when it has none or more than one.
engine::Collider* SolidCollider(CardboxGeneral* box) {
    engine::Collider* found = nullptr;
    for (engine::Collider* c : box->GetComponents<engine::Collider>()) {
        if (!c->IsActiveAndEnabled() || c->isTrigger()) continue;
        if (found) return nullptr;
        found = c;
    }
    return found;
}

bool Overlaps(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y && aMin.z < bMax.z &&
           bMin.z < aMax.z;
}
}  // namespace

CardboxSettler::CardboxSettler(const std::vector<CardboxGeneral*>& boxes) {
    entries_.reserve(boxes.size());
    for (CardboxGeneral* box : boxes) {
        Entry e;
        e.box = box;
        if (box) e.body = box->GetComponent<engine::Rigidbody>();
        entries_.push_back(e);
    }
}

bool CardboxSettler::FindIndex(const engine::Rigidbody* body, std::size_t& index) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].body.Get() == body) {
            index = i;
            return true;
        }
    return false;
}

void CardboxSettler::Examine(Entry& e) {
    e.outcome = Outcome::Simulated;
    e.boundsMin = glm::vec3(std::numeric_limits<float>::infinity());
    e.boundsMax = glm::vec3(-std::numeric_limits<float>::infinity());
    if (!e.box || !e.body || e.body->isKinematic()) return;
    engine::Collider* collider = SolidCollider(e.box);
    engine::PhysicsShape shape;
    std::string problem;
    if (!collider || !collider->DescribeShape(shape, problem) || shape.kind != engine::PhysicsShapeKind::Box) return;
    engine::Transform* t = collider->transform();
    const glm::quat rotation = t->rotation() * shape.rotation;
    const glm::vec3 centre = t->position() + t->rotation() * shape.center;
    const glm::vec3 half = shape.halfExtents;
    const glm::vec3 axes[3] = {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0), rotation * glm::vec3(0, 0, 1)};

    // The axis nearest the vertical; the box stands on the face across it.
    int up = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(axes[k].y) > std::abs(axes[up].y)) up = k;
    if (std::abs(axes[up].y) < kUpright || half[up] <= kRayLift) return;
    const int side1 = (up + 1) % 3, side2 = (up + 2) % 3;
    const glm::vec3 vertical = axes[up] * (axes[up].y > 0.f ? 1.f : -1.f);
    const glm::vec3 face = centre - vertical * half[up];
    const float bottom =
        face.y - std::abs(axes[side1].y) * half[side1] - std::abs(axes[side2].y) * half[side2];

    // The ground under its four corners and its middle.
    const int mask = CollisionMask(e.box->gameObject()->layer());
    const float in1 = std::max(half[side1] - kRayInset, 0.f), in2 = std::max(half[side2] - kRayInset, 0.f);
    const glm::vec2 corners[5] = {{0, 0}, {-in1, -in2}, {in1, -in2}, {-in1, in2}, {in1, in2}};
    float highest = -engine::Physics::Infinity, lowest = engine::Physics::Infinity;
    bool onBoxes = false;
    e.under.clear();
    for (const glm::vec2& c : corners) {
        glm::vec3 origin = face + axes[side1] * c.x + axes[side2] * c.y + glm::vec3(0.f, kRayLift, 0.f);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, kRayLength, mask,
                                      engine::QueryTriggerInteraction::Ignore))
            return;
        if (hit.normal.y < kUpright) return;
        highest = std::max(highest, hit.point.y);
        lowest = std::min(lowest, hit.point.y);
        engine::Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        if (body && !body->isKinematic()) {
            std::size_t index = 0;
            if (!FindIndex(body, index)) return;  // something else that moves
            if (std::find(e.under.begin(), e.under.end(), index) == e.under.end()) e.under.push_back(index);
            onBoxes = true;
        }
    }
    if (highest - lowest > kFlatness) return;
    const float gap = bottom - highest;
    if (std::abs(gap) <= kLyingGap) {
        e.outcome = Outcome::Stays;
        e.drop = 0.f;
    } else if (gap > 0.f && !onBoxes) {
        e.outcome = Outcome::Drops;
        e.drop = gap;
    } else {
        return;
    }

    // Nothing but other restored boxes may stand where it is or on its way down.
    glm::vec3 sweptHalf = half;
    sweptHalf[up] += e.drop * 0.5f;
    sweptHalf -= glm::vec3(kOverlapMargin);
    const glm::vec3 sweptCentre = centre - glm::vec3(0.f, e.drop * 0.5f, 0.f);
    for (engine::Collider* other : engine::Physics::OverlapBox(sweptCentre, glm::max(sweptHalf, glm::vec3(0.001f)),
                                                               rotation, mask, engine::QueryTriggerInteraction::Ignore)) {
        engine::Rigidbody* body = other->attachedRigidbody();
        std::size_t index = 0;
        if (!body || !FindIndex(body, index)) {
            e.outcome = Outcome::Simulated;
            return;
        }
    }
    glm::vec3 extent(0.f);
    for (int k = 0; k < 3; ++k) extent += glm::abs(axes[k]) * sweptHalf[k];
    e.boundsMin = sweptCentre - extent;
    e.boundsMax = sweptCentre + extent;
}

void CardboxSettler::Settle() {
    // The queries below see what was moved since the last step (the wall of a store just enlarged).
    engine::Physics::SyncTransforms();
    for (Entry& e : entries_) {
        Examine(e);
        if (e.outcome != Outcome::Simulated || !e.box) continue;
        if (engine::Collider* c = SolidCollider(e.box)) {
            engine::Bounds bounds = c->bounds();
            e.boundsMin = bounds.min();
            e.boundsMax = bounds.max();
        }
    }
    // Two boxes that would take up the same room are left to the physics; so is a box whose
    // room a box left to the physics takes up.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& a = entries_[i];
        if (a.outcome == Outcome::Simulated) continue;
        for (std::size_t j = 0; j < entries_.size(); ++j) {
            Entry& b = entries_[j];
            if (i == j || !Overlaps(a.boundsMin, a.boundsMax, b.boundsMin, b.boundsMax)) continue;
            a.outcome = Outcome::Simulated;
            b.outcome = Outcome::Simulated;
            break;
        }
    }
    // A box lying on another box stays only while that one stays.
    for (bool changed = true; changed;) {
        changed = false;
        for (Entry& e : entries_)
            if (e.outcome == Outcome::Stays)
                for (std::size_t index : e.under)
                    if (entries_[index].outcome != Outcome::Stays) {
                        e.outcome = Outcome::Simulated;
                        changed = true;
                        break;
                    }
    }

    for (Entry& e : entries_) {
        if (e.outcome == Outcome::Simulated) continue;
        if (e.outcome == Outcome::Drops) e.body->MovePosition(e.box->transform()->position() - glm::vec3(0.f, e.drop, 0.f));
        e.body->Sleep();
    }
    stillSteps_ = 0;
}

bool CardboxSettler::NeedsSteps() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.outcome == Outcome::Simulated; });
}

bool CardboxSettler::CameToRest() {
    bool still = true;
    for (const Entry& e : entries_) {
        engine::Rigidbody* body = e.body.Get();
        if (!body || body->isKinematic() || body->IsSleeping()) continue;
        if (glm::length(body->velocity()) > kStillSpeed || glm::length(body->angularVelocity()) > kStillTurn) {
            still = false;
            break;
        }
    }
    stillSteps_ = still ? stillSteps_ + 1 : 0;
    return stillSteps_ >= kStillSteps;
}
