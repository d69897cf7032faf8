#pragma once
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
    ~Component() override;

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

protected:
    bool enabled_ = true;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroying_ = false;
    unsigned char steps_ = 0;
    long long worldIndex_ = -1;
    long long stepIndex_ = -1;
};

// The update steps `T` overrides, anywhere between Component and T. A step whose override is
// not accessible from here (private in some class) counts as overridden.
#define ENGINE_OVERRIDES_STEP(T, Step)                                                              \
    ([] {                                                                                           \
        if constexpr (requires { &T::Step; })                                                       \
            return !std::is_same_v<decltype(&T::Step), void (Component::*)()>;                      \
        else                                                                                        \
            return true;                                                                            \
    }())
template <class T>
constexpr unsigned char UpdateStepsOf() {
    return (ENGINE_OVERRIDES_STEP(T, FixedUpdate) ? Component::kFixedUpdateStep : 0) |
           (ENGINE_OVERRIDES_STEP(T, Update) ? Component::kUpdateStep : 0) |
           (ENGINE_OVERRIDES_STEP(T, LateUpdate) ? Component::kLateUpdateStep : 0);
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
                                                                                      \
private:

#include "engine/core/GameObject.h"
