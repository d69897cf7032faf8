/*
 * Collects mouse input between frames. Movement and scroll add up in pending sums, which Latch
 * writes to their controls and restarts from zero; position and buttons are written to their
 * controls at once. Position changes and left button changes are also queued as pointer events in
 * call order, and these leave through TakePointerEvents, not through Latch.
 */
#include "engine/input/Mouse.h"

namespace engine {

const char* Mouse::ButtonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "leftButton";
        case MouseButton::Right: return "rightButton";
        case MouseButton::Middle: return "middleButton";
    }
    return "leftButton";
}

void Mouse::SetPosition(glm::vec2 p) {
    const glm::vec2 old = position();
    // An unchanged position adds no movement and queues no Move, so callers may set it before
    // every button event.
    if (p == old) return;
    pendingDelta_ += p - old;
    WriteControl("position", p);
    events_.push_back({RawPointerEvent::kMouseId, RawPointerEvent::Type::Move, p});
}

void Mouse::MoveCaptured(glm::vec2 delta) {
    pendingDelta_ += delta;
    pendingCaptured_ += delta;
}

void Mouse::Press(MouseButton button) {
    if (IsPressed(button)) return;
    WriteControl(ButtonName(button), glm::vec2(1.f, 0.f));
    // Only the left button acts as the interface's pointer; the others change their control and
    // queue nothing.
    if (button == MouseButton::Left) events_.push_back({RawPointerEvent::kMouseId, RawPointerEvent::Type::Down, position()});
}

void Mouse::Release(MouseButton button) {
    if (!IsPressed(button)) return;
    WriteControl(ButtonName(button), glm::vec2(0.f));
    if (button == MouseButton::Left) events_.push_back({RawPointerEvent::kMouseId, RawPointerEvent::Type::Up, position()});
}

void Mouse::Scroll(glm::vec2 amount) { pendingScroll_ += amount; }

const InputControl* Mouse::Button(MouseButton b) const {
    const auto i = static_cast<std::size_t>(b);
    // There are three cached slots, one per named button; any other value is searched by the name
    // ButtonName falls back to.
    return i < 3 ? FindControl(ButtonName(b), buttonSlots_[i]) : FindControl(ButtonName(b));
}

bool Mouse::IsPressed(MouseButton b) const {
    auto* c = Button(b);
    return c && c->isPressed();
}
bool Mouse::WasPressedThisFrame(MouseButton b) const {
    auto* c = Button(b);
    return c && c->wasPressedThisFrame();
}
bool Mouse::WasReleasedThisFrame(MouseButton b) const {
    auto* c = Button(b);
    return c && c->wasReleasedThisFrame();
}

void Mouse::Latch() {
    frameDelta_ = pendingDelta_;
    pendingDelta_ = glm::vec2(0.f);
    // Written even when zero, or a mouse at rest would keep its last movement in the control.
    GetOrAddControl("delta", deltaControl_).Write(frameDelta_);
    GetOrAddControl("capturedDelta", capturedControl_).Write(pendingCaptured_);
    pendingCaptured_ = glm::vec2(0.f);
    // Scroll is a per-frame amount like delta.
    GetOrAddControl("scroll", scrollControl_).Write(pendingScroll_);
    pendingScroll_ = glm::vec2(0.f);
    // Comes last so that the base latch runs over the amounts just written.
    InputDevice::Latch();
}

std::vector<RawPointerEvent> Mouse::TakePointerEvents() {
    std::vector<RawPointerEvent> out;
    // The swap empties the queue, so each event is handed out once.
    out.swap(events_);
    return out;
}

}  // namespace engine
