/*
 * Turns an action's bindings into one value. AddBinding stores them as sources, Resolve looks up
 * the controls their paths name in the current input system, and Evaluate picks one source's
 * value. ReadValue and IsPressed go through Evaluate, while WasPressedThisFrame asks the controls
 * for their frame flags. The looked-up controls and the last value are caches in mutable members,
 * so const reads change them, and each must be renewed when what it came from changes.
 */
#include "engine/input/InputAction.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// The factors of "scaleVector2(x=..,y=..)"; (1, 1) for anything else.
glm::vec2 ScaleOf(const std::string& processors) {
    glm::vec2 scale(1.f, 1.f);
    const auto open = processors.find("scaleVector2(");
    if (open == std::string::npos) return scale;
    const auto close = processors.find(')', open);
    // 13 is the length of "scaleVector2(", so "scaleVector2(x=0.1,y=0.1)" leaves "x=0.1,y=0.1".
    // Without a closing bracket the rest of the text is taken.
    const std::string args = processors.substr(open + 13, close == std::string::npos ? std::string::npos : close - open - 13);
    for (const char axis : {'x', 'y'}) {
        const auto at = args.find(std::string(1, axis) + "=");
        if (at == std::string::npos) continue;
        char* end = nullptr;
        const float v = std::strtof(args.c_str() + at + 2, &end);
        // A factor with no readable, finite number stays 1. strtof stops at the comma by itself.
        if (end != args.c_str() + at + 2 && std::isfinite(v)) (axis == 'x' ? scale.x : scale.y) = v;
    }
    return scale;
}
}  // namespace

InputAction::InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType)
    : map_(map), name_(std::move(name)), id_(std::move(id)), type_(type),
      expectedControlType_(std::move(expectedControlType)) {}

void InputAction::AddBinding(const InputBinding& b) {
    bindings_.push_back(b);
    // Tested before the kinds part ways below, so a composite part on the pointer counts too.
    if (b.path.rfind("<Pointer>", 0) == 0) usesPointer_ = true;
    if (b.isComposite) {
        Source s;
        s.composite = true;
        sources_.push_back(s);
        return;
    }
    if (b.isPartOfComposite) {
        // Parts attach to the newest source, so they must directly follow their composite; a stray
        // part gets no source.
        if (sources_.empty() || !sources_.back().composite) return;
        static const char* kParts[4] = {"up", "down", "left", "right"};
        for (int i = 0; i < 4; ++i)
            if (b.name == kParts[i]) sources_.back().partPaths[i] = b.path;
        // resolved_ holds what was looked up from the sources, so a new path has no effect until
        // it is rebuilt.
        resolvedFor_ = 0;
        return;
    }
    Source s;
    s.controlPath = b.path;
    s.scale = ScaleOf(b.processors);
    // A movement summed over one frame (the mouse's) divided by the frame's time: whatever
    // multiplies the action by the frame time then gets the movement back, at any frame rate.
    s.perSecond = b.processors.find("perSecond") != std::string::npos;
    if (s.perSecond) perSecond_ = true;
    sources_.push_back(s);
    resolvedFor_ = 0;
}

void InputAction::Resolve(InputSystem& system) const {
    auto find = [&](const std::string& path) -> InputControl* {
        auto parsed = InputControlPath::Parse(path);
        if (!parsed) return nullptr;
        InputDevice* device = system.FindDevice(parsed->layout);
        // An unreadable path or an absent device gives null: Evaluate then skips a single control
        // and counts a composite part as not pressed.
        return device ? &device->GetOrAddControl(parsed->control) : nullptr;
    };
    resolved_.clear();
    for (const auto& s : sources_) {
        Resolved r;
        r.composite = s.composite;
        r.scale = s.scale;
        r.perSecond = s.perSecond;
        if (s.composite) {
            for (int i = 0; i < 4; ++i) r.parts[i] = s.partPaths[i].empty() ? nullptr : find(s.partPaths[i]);
        } else {
            r.control = find(s.controlPath);
        }
        resolved_.push_back(r);
    }
    resolvedFor_ = system.serial();
    resolvedPointer_ = usesPointer_ ? system.FindDevice("Pointer") : nullptr;
    // The last value came from the previous controls, and comparing change serials alone would not
    // reveal the switch.
    evaluated_ = false;
}

glm::vec2 InputAction::Evaluate() const {
    if (!enabled_) return glm::vec2(0.f);
    InputSystem* system = InputSystem::Current();
    if (!system) return glm::vec2(0.f);
    // "Pointer" follows the device used last, so pointer bindings are looked up again when it
    // changes.
    if (resolvedFor_ != system->serial() || (usesPointer_ && resolvedPointer_ != system->FindDevice("Pointer")))
        Resolve(*system);
    // Read from the same controls, unchanged since (and, for a rate, in a frame as long).
    const std::uint64_t serial = InputControl::LastSerial();
    // The frame time matters just for rates; without one, a resting action keeps its value however
    // frame times vary.
    if (evaluated_ && serial == evaluatedAtSerial_ && (!perSecond_ || Time::deltaTime == evaluatedDeltaTime_))
        return lastValue_;

    glm::vec2 best(0.f);
    // Below zero, so the first usable source is taken even at rest. On a tie the earlier binding
    // stays.
    float bestMagnitude = -1.f;
    std::uint64_t bestSerial = 0;
    for (const auto& r : resolved_) {
        glm::vec2 v(0.f);
        std::uint64_t serial = 0;
        if (r.composite) {
            float part[4];
            for (int i = 0; i < 4; ++i) {
                part[i] = r.parts[i] && r.parts[i]->isPressed() ? 1.f : 0.f;
                if (r.parts[i]) serial = std::max(serial, r.parts[i]->changeSerial());
            }
            // Parts are ordered up, down, left, right. Up with right gives (1, 1), while left with
            // right cancels to 0.
            v = glm::vec2(part[3] - part[2], part[0] - part[1]);
            // Diagonals are normalised so walking diagonally is not faster.
            const float len = std::sqrt(v.x * v.x + v.y * v.y);
            // (1, 1) has length 1.414 and becomes about (0.707, 0.707).
            if (len > 1.f) v /= len;
        } else if (r.control) {
            v = r.control->value() * r.scale;
            // A movement of 8 in a frame of 0.02 s reads as 400. A frame of no length reads zero,
            // which avoids the division.
            if (r.perSecond) v = Time::deltaTime > 0.f ? v / Time::deltaTime : glm::vec2(0.f);
            serial = r.control->changeSerial();
        } else {
            continue;
        }
        if (type_ == InputActionType::PassThrough) {
            // A control that never changed has serial 0 and cannot win. Releasing a key also
            // counts as a change, so its composite can win with a zero value and stop the
            // movement.
            if (serial > bestSerial) {
                bestSerial = serial;
                best = v;
            }
        } else {
            const float m = v.x * v.x + v.y * v.y;
            if (m > bestMagnitude) {
                bestMagnitude = m;
                best = v;
            }
        }
    }
    evaluated_ = true;
    lastValue_ = best;
    // This is the serial taken before the loop, not the one of the same name inside it.
    evaluatedAtSerial_ = serial;
    evaluatedDeltaTime_ = Time::deltaTime;
    return best;
}

template <>
glm::vec2 InputAction::ReadValue<glm::vec2>() const {
    return Evaluate();
}

template <>
float InputAction::ReadValue<float>() const {
    // Keys and buttons keep their value in x; a stick gives its horizontal axis alone.
    return Evaluate().x;
}

bool InputAction::IsPressed() const {
    const glm::vec2 v = Evaluate();
    // 0.25 is one half squared, which saves the root. Both axes count: (0.4, 0.4) gives 0.32 and
    // is pressed though neither axis reaches half.
    return v.x * v.x + v.y * v.y >= 0.25f;
}

bool InputAction::WasPressedThisFrame() const {
    // Evaluate is not called here, so its checks for a disabled action, a missing system and
    // outdated controls are repeated.
    if (!enabled_) return false;
    InputSystem* system = InputSystem::Current();
    if (!system) return false;
    if (resolvedFor_ != system->serial() || (usesPointer_ && resolvedPointer_ != system->FindDevice("Pointer")))
        Resolve(*system);
    // Composites are passed over, so a key bound as a part reports no press here.
    for (const auto& r : resolved_)
        if (!r.composite && r.control && r.control->wasPressedThisFrame()) return true;
    return false;
}

}  // namespace engine
