#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

// Base of everything attached to a game object. The lifecycle, in the order the World calls it:
// Awake (once, when the object is first active), OnEnable, Start (before the first Update),
// FixedUpdate / Update / LateUpdate while active and enabled, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Component* AsComponent() override { return this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnGUI() {}

    // Set by ENGINE_COMPONENT.
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Which of FixedUpdate, Update and LateUpdate the type overrides (kFixedUpdateStep, ...): the
    // frame calls a component only for the steps it has. Set by ENGINE_COMPONENT.
    enum : unsigned char { kFixedUpdateStep = 1, kUpdateStep = 2, kLateUpdateStep = 4 };
    virtual unsigned char UpdateSteps() const { return kFixedUpdateStep | kUpdateStep | kLateUpdateStep; }
    // Which trigger and collision callbacks the type overrides: contacts are reported only to
    // components that have them. Set by ENGINE_COMPONENT.
    enum : unsigned char {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionExit = 16,
        kAllContacts = 31
    };
    virtual unsigned char ContactHandlers() const { return kAllContacts; }
    // Which of Awake, OnEnable, Start, OnDisable, OnDestroy and OnApplicationFocus the type
    // overrides: the world skips the calls a type does not have (most components have one or two
    // of them, a transform none), which is a tenth of making and destroying thousands of objects;
    // a focus change lists only the components that listen. Set by ENGINE_COMPONENT.
    enum : unsigned char {
        kAwakeHook = 1,
        kOnEnableHook = 2,
        kStartHook = 4,
        kOnDisableHook = 8,
        kOnDestroyHook = 16,
        kFocusHook = 32,
        kAllHooks = 63
    };
    virtual unsigned char LifecycleHooks() const { return kAllHooks; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Always true for plain components; Behaviour adds the switch.
    bool IsEnabled() const { return enabled_; }
    bool IsActiveAndEnabled() const;
    // Lifecycle bookkeeping, read by the World and by tests.
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }
    bool IsEnabledCalled() const { return enabledCalled_; }
    bool IsDestroying() const { return destroying_; }
    // The contact callbacks this component has (see ContactHandlers), as of joining its world.
    unsigned char contactHandlers() const { return contactHandlers_; }
    // What the component is to an interface element's rectangle (see RectTransform::Parts), 0 for
    // none: set by the interface's base classes when they are made, so a layout finds an
    // element's parts without asking each component's type.
    unsigned char interfaceRole() const { return interfaceRole_; }

protected:
    bool enabled_ = true;
    // For a final class, whose own hooks are known where it is made.
    void SetLifecycleHooks(unsigned char hooks) { hooks_ = hooks; }
    // Called by each interface base class's constructor; of two bases, the role first in order
    // (the lowest number) is kept.
    void SetInterfaceRole(unsigned char role) {
        if (interfaceRole_ == 0 || role < interfaceRole_) interfaceRole_ = role;
    }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    // The flags first: with enabled_ they fill the room left at the end of Object.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroying_ = false;
    // Set once the component started a routine: only then do disabling and destroying it look
    // through the running routines for its own.
    bool ranRoutines_ = false;
    unsigned char steps_ = 0;
    unsigned char contactHandlers_ = kAllContacts;
    // The update steps whose running lists hold this component now (see World's step lists).
    unsigned char listedSteps_ = 0;
    // The lifecycle calls this component's type has (see LifecycleHooks); all of them until the
    // world or the object it joins knows its type's answer.
    unsigned char hooks_ = kAllHooks;
    unsigned char interfaceRole_ = 0;
    // Its place in the world's list of components that wait for Start or the update steps;
    // kNotInWorld before it joins one, kStartsAtOnce for one with neither (a transform, most
    // data components): it counts as started once first enabled and is never scanned.
    static constexpr std::int32_t kNotInWorld = -1;
    static constexpr std::int32_t kStartsAtOnce = -2;
    std::int32_t worldIndex_ = kNotInWorld;
    // Its place in the step list it joined last, as of joining: leaving the list looks there
    // first (places move only when a list closes up or takes one in before it).
    std::uint32_t stepPlace_ = 0;
    // When it joined its world, counting up: the order the update steps run their components in.
    std::uint64_t joinOrder_ = 0;
    GameObject* gameObject_ = nullptr;
};

// The update steps `T` overrides, anywhere between Component and T. A step whose override is
// not accessible from here (private in some class) counts as overridden.
#define ENGINE_OVERRIDES_STEP(T, Step, Signature)                                                   \
    ([] {                                                                                           \
        if constexpr (requires { &T::Step; })                                                       \
            return !std::is_same_v<decltype(&T::Step), Signature>;                                  \
        else                                                                                        \
            return true;                                                                            \
    }())
template <class T>
constexpr unsigned char UpdateStepsOf() {
    using Plain = void (Component::*)();
    return (ENGINE_OVERRIDES_STEP(T, FixedUpdate, Plain) ? Component::kFixedUpdateStep : 0) |
           (ENGINE_OVERRIDES_STEP(T, Update, Plain) ? Component::kUpdateStep : 0) |
           (ENGINE_OVERRIDES_STEP(T, LateUpdate, Plain) ? Component::kLateUpdateStep : 0);
}
// The same for the trigger and collision callbacks.
template <class T>
constexpr unsigned char ContactHandlersOf() {
    using Trigger = void (Component::*)(Collider*);
    using Contact = void (Component::*)(const Collision&);
    return (ENGINE_OVERRIDES_STEP(T, OnTriggerEnter, Trigger) ? Component::kTriggerEnter : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnTriggerStay, Trigger) ? Component::kTriggerStay : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnTriggerExit, Trigger) ? Component::kTriggerExit : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnCollisionEnter, Contact) ? Component::kCollisionEnter : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnCollisionExit, Contact) ? Component::kCollisionExit : 0);
}
// The same for the lifecycle calls.
template <class T>
constexpr unsigned char LifecycleHooksOf() {
    using Plain = void (Component::*)();
    return (ENGINE_OVERRIDES_STEP(T, Awake, Plain) ? Component::kAwakeHook : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnEnable, Plain) ? Component::kOnEnableHook : 0) |
           (ENGINE_OVERRIDES_STEP(T, Start, Plain) ? Component::kStartHook : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnDisable, Plain) ? Component::kOnDisableHook : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnDestroy, Plain) ? Component::kOnDestroyHook : 0) |
           (ENGINE_OVERRIDES_STEP(T, OnApplicationFocus, void (Component::*)(bool)) ? Component::kFocusHook : 0);
}
#undef ENGINE_OVERRIDES_STEP

}  // namespace engine

// Put in the body of every concrete component class.
#define ENGINE_COMPONENT(Type)                                                        \
public:                                                                               \
    static constexpr const char* kTypeName = #Type;                                   \
    const char* TypeName() const override { return #Type; }                           \
    std::unique_ptr<::engine::Component> Clone() const override {                     \
        return std::make_unique<Type>(*this);                                         \
    }                                                                                 \
    unsigned char UpdateSteps() const override {                                      \
        return ::engine::UpdateStepsOf<Type>();                                       \
    }                                                                                 \
    unsigned char ContactHandlers() const override {                                  \
        return ::engine::ContactHandlersOf<Type>();                                   \
    }                                                                                 \
    unsigned char LifecycleHooks() const override {                                   \
        return ::engine::LifecycleHooksOf<Type>();                                    \
    }                                                                                 \
                                                                                      \
private:

#include "engine/core/GameObject.h"
