/*
 * Runs the per-frame latch: events queued by the mouse and touchscreen are drained into one list,
 * the devices are latched, the list is replayed to work out the primary pointer, and finger events
 * go out last, when that state is settled. Control paths given as text reach the same devices
 * through FindDevice, for reading and writing alike. The system itself is found through the
 * current world, or through a separate slot when there is no world.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputControlPath.h"

namespace engine {
namespace {
// The first serial is 1, so 0 can stand for "no system yet".
std::uint64_t NextSystemSerial() {
    static std::uint64_t n = 0;
    return ++n;
}
InputSystem*& CurrentSlot() {
    static InputSystem* current = nullptr;
    return current;
}
// The current world's system, as last looked up (game code asks for it many times a frame). A
// system forgets it when it goes, so a world made later at the same address looks again.
World* g_lookedUpWorld = nullptr;
InputSystem* g_lookedUpSystem = nullptr;
}  // namespace

InputSystem::InputSystem() : serial_(NextSystemSerial()) { CurrentSlot() = this; }
InputSystem::~InputSystem() {
    // A later system may have taken the slot since, and destroying an older one must not clear it.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
    if (g_lookedUpSystem == this) {
        g_lookedUpSystem = nullptr;
        g_lookedUpWorld = nullptr;
    }
}

InputSystem* InputSystem::Current() {
    World* w = World::Current();
    if (!w) return CurrentSlot();
    if (w != g_lookedUpWorld || !g_lookedUpSystem) {
        g_lookedUpSystem = &w->GetSystem<InputSystem>();
        g_lookedUpWorld = w;
    }
    return g_lookedUpSystem;
}

void InputSystem::BeginFrame(float) { LatchFrame(Time::frameCount); }

InputDevice* InputSystem::FindDevice(std::string_view layout) {
    if (layout == "Keyboard") return &keyboard_;
    if (layout == "Mouse") return &mouse_;
    if (layout == "Gamepad") return &gamepad_;
    if (layout == "Touchscreen") return &touchscreen_;
    // The cast gives both branches a common base type; a Touchscreen pointer and a Mouse pointer
    // alone would not compile here.
    if (layout == "Pointer") return lastPointerWasTouch_ ? static_cast<InputDevice*>(&touchscreen_) : &mouse_;
    return nullptr;
}

bool InputSystem::WriteControl(std::string_view path, glm::vec2 value) {
    auto parsed = InputControlPath::Parse(path);
    InputDevice* device = parsed ? FindDevice(parsed->layout) : nullptr;
    if (!device) {
        if (std::find(badPathsLogged_.begin(), badPathsLogged_.end(), path) == badPathsLogged_.end()) {
            badPathsLogged_.emplace_back(path);
            Log::Warning("Input: control path \"" + std::string(path) + "\" names no device control; value ignored");
        }
        return false;
    }
    // A control name the device lacks is created here, so only a malformed path or an unknown
    // layout returns false. ReadControl creates nothing and gives zero instead.
    device->WriteControl(parsed->control, value);
    return true;
}

glm::vec2 InputSystem::ReadControl(std::string_view path) {
    auto parsed = InputControlPath::Parse(path);
    InputDevice* device = parsed ? FindDevice(parsed->layout) : nullptr;
    return device ? device->ReadControl(parsed->control) : glm::vec2(0.f);
}

void InputSystem::LatchFrame(std::int64_t frame) {
    if (frame == latchedFrame_) return;
    // Stored before latching, so a finger handler that calls LatchFrame again with the same number
    // returns at once.
    latchedFrame_ = frame;
    Latch();
}

void InputSystem::Latch() {
    frameEvents_.clear();
    // Both local lists are kept after the merge because later steps need to know which device
    // produced an event. In the merged list all mouse events come before all touch events.
    auto mouseEvents = mouse_.TakePointerEvents();
    auto touchEvents = touchscreen_.TakePointerEvents();
    frameEvents_.insert(frameEvents_.end(), mouseEvents.begin(), mouseEvents.end());
    frameEvents_.insert(frameEvents_.end(), touchEvents.begin(), touchEvents.end());

    keyboard_.Latch();
    mouse_.Latch();
    gamepad_.Latch();
    touchscreen_.Latch();

    // Down and up last for one latch, while held carries over. A press and release between two
    // latches sets both down and up and leaves held false.
    pointerDown_ = pointerUp_ = false;
    for (const auto& e : frameEvents_) ApplyPrimaryPointer(e);
    // If both devices had events in this frame, the mouse wins because its check comes second.
    if (!touchEvents.empty()) lastPointerWasTouch_ = true;
    if (!mouseEvents.empty()) lastPointerWasTouch_ = false;

    // The count is tested once per latch, so a handler that switches finger events off still lets
    // the rest of this frame's events through.
    if (fingerEventUsers_ > 0)
        for (const auto& e : touchEvents) RaiseFingerEvent(e);
}

void InputSystem::ApplyPrimaryPointer(const RawPointerEvent& e) {
    const bool mouse = e.pointerId == RawPointerEvent::kMouseId;
    switch (e.type) {
        case RawPointerEvent::Type::Down:
            if (pointerHeld_) return;  // a second finger does not take the primary pointer
            pointerHeld_ = true;
            pointerDown_ = true;
            pointerFinger_ = e.pointerId;
            pointerPosition_ = e.position;
            break;
        case RawPointerEvent::Type::Move:
            // The mouse also moves a free pointer, since it can hover without a button held. A
            // finger must own the pointer: once released, pointerFinger_ is -1, which matches no
            // finger id. While finger 0 holds it, mouse movement is ignored.
            if (mouse ? (!pointerHeld_ || pointerFinger_ == e.pointerId) : pointerFinger_ == e.pointerId)
                pointerPosition_ = e.position;
            break;
        case RawPointerEvent::Type::Up:
            // Lifting finger 1 while finger 0 holds the pointer must not release it.
            if (!pointerHeld_ || pointerFinger_ != e.pointerId) return;
            pointerHeld_ = false;
            pointerUp_ = true;
            pointerFinger_ = -1;
            pointerPosition_ = e.position;
            break;
    }
}

void InputSystem::RaiseFingerEvent(const RawPointerEvent& e) {
    Finger f;
    f.index = e.pointerId;
    f.screenPosition = e.position;
    f.startScreenPosition = e.position;
    f.isActive = e.type != RawPointerEvent::Type::Up;
    switch (e.type) {
        case RawPointerEvent::Type::Down: onFingerDown(f); break;
        case RawPointerEvent::Type::Move: onFingerMove(f); break;
        case RawPointerEvent::Type::Up: onFingerUp(f); break;
    }
}

}  // namespace engine
