/*
 * Turns finger downs, moves and ups into two outputs: control values for the primary finger and a
 * queue of pointer events for every finger. Down adds a finger to the map, Up removes it, and Move
 * acts only on fingers in it, so moves and ups for unknown ids change nothing. The queue grows
 * until TakePointerEvents empties it.
 */
#include "engine/input/Touchscreen.h"

namespace engine {

void Touchscreen::Down(int id, glm::vec2 p) {
    auto& f = fingers_[id];
    if (f.isActive) {  // a second down without an up: treat as a move
        Move(id, p);
        return;
    }
    f = Finger{id, p, p, true};
    if (primary_ < 0) {
        primary_ = id;
        WriteControl("position", p);
        WriteControl("primaryTouch/position", p);
        WriteControl("press", glm::vec2(1.f, 0.f));
        WriteControl("primaryTouch/press", glm::vec2(1.f, 0.f));
    }
    events_.push_back({id, RawPointerEvent::Type::Down, p});
}

void Touchscreen::Move(int id, glm::vec2 p) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || !it->second.isActive || it->second.screenPosition == p) return;
    it->second.screenPosition = p;
    if (id == primary_) {
        WriteControl("position", p);
        WriteControl("primaryTouch/position", p);
    }
    events_.push_back({id, RawPointerEvent::Type::Move, p});
}

void Touchscreen::Up(int id, glm::vec2 p) {
    auto it = fingers_.find(id);
    if (it == fingers_.end() || !it->second.isActive) return;
    // Runs while the finger is still in the map, so a changed last position reaches the controls
    // and queues a Move ahead of the Up.
    Move(id, p);
    fingers_.erase(it);
    if (id == primary_) {
        // No remaining finger takes over; the next one to land becomes primary, even if others are
        // still down.
        primary_ = -1;
        WriteControl("press", glm::vec2(0.f));
        WriteControl("primaryTouch/press", glm::vec2(0.f));
    }
    events_.push_back({id, RawPointerEvent::Type::Up, p});
}

void Touchscreen::Up(int id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) Up(id, it->second.screenPosition);
}

bool Touchscreen::IsTouching(int id) const {
    auto it = fingers_.find(id);
    return it != fingers_.end() && it->second.isActive;
}

int Touchscreen::activeCount() const { return static_cast<int>(fingers_.size()); }

std::vector<Finger> Touchscreen::activeFingers() const {
    std::vector<Finger> out;
    for (auto& [id, f] : fingers_) out.push_back(f);
    return out;
}

std::vector<RawPointerEvent> Touchscreen::TakePointerEvents() {
    std::vector<RawPointerEvent> out;
    out.swap(events_);
    return out;
}

void Touchscreen::Reset() {
    std::vector<int> ids;
    // Up erases from the map, so the ids are copied before the loop that calls it.
    for (auto& [id, f] : fingers_) ids.push_back(id);
    for (int id : ids) Up(id);
    InputDevice::Reset();
}

}  // namespace engine
