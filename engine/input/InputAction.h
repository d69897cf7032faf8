#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputBinding.h"

namespace engine {

class InputActionMap;
class InputControl;
class InputSystem;

enum class InputActionType { Value, Button, PassThrough };

// An action of an action map, bound to device controls. Its value is read on demand from the
// current world's devices:
// - PassThrough: the value of the bound control (or composite) that changed last;
// - Value and Button: the bound source with the largest magnitude.
// A disabled action reads zero.
class InputAction {
public:
    InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType);

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    InputActionMap* actionMap() const { return map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool enabled() const { return enabled_; }

    template <class T>
    T ReadValue() const;
    // Button view of the value: its magnitude is at least half way.
    bool IsPressed() const;
    // A button bound to the action went down since the last frame began, even when it is up
    // again already (a tap shorter than a frame).
    bool WasPressedThisFrame() const;

    // Used while building the asset. The part names of a composite are checked there.
    void AddBinding(const InputBinding& binding);

private:
    struct Source {
        bool composite = false;
        std::string controlPath;     // single control
        std::string partPaths[4];    // composite parts: up, down, left, right
        glm::vec2 scale{1.f, 1.f};   // from the binding's scaleVector2 processor
        bool perSecond = false;      // "perSecond": a movement of this frame read as a rate
    };
    struct Resolved {
        InputControl* control = nullptr;
        InputControl* parts[4] = {nullptr, nullptr, nullptr, nullptr};
        bool composite = false;
        glm::vec2 scale{1.f, 1.f};
        bool perSecond = false;
    };

    glm::vec2 Evaluate() const;
    void Resolve(InputSystem& system) const;

    InputActionMap* map_;
    std::string name_, id_;
    InputActionType type_;
    std::string expectedControlType_;
    bool enabled_ = false;
    std::vector<InputBinding> bindings_;
    std::vector<Source> sources_;
    mutable std::vector<Resolved> resolved_;
    mutable std::uint64_t resolvedFor_ = 0;
    bool usesPointer_ = false;
    bool perSecond_ = false;  // some source reads a rate (the value depends on the frame time)
    // The device "Pointer" stood for when the bindings were looked up.
    mutable const void* resolvedPointer_ = nullptr;
    // The last value read, and what it was read from: it holds while no control changed (the
    // players' actions are read every frame, mostly at rest).
    mutable bool evaluated_ = false;
    mutable glm::vec2 lastValue_{0.f};
    mutable std::uint64_t evaluatedAtSerial_ = 0;
    mutable float evaluatedDeltaTime_ = 0.f;
};

template <>
glm::vec2 InputAction::ReadValue<glm::vec2>() const;
template <>
float InputAction::ReadValue<float>() const;

}  // namespace engine
