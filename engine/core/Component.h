#pragma once
#include <memory>
#include <string>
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
    long long worldIndex_ = -1;
};

}  // namespace engine

// Put in the body of every concrete component class.
#define ENGINE_COMPONENT(Type)                                                        \
public:                                                                               \
    static constexpr const char* kTypeName = #Type;                                   \
    const char* TypeName() const override { return #Type; }                           \
    std::unique_ptr<::engine::Component> Clone() const override {                     \
        return std::make_unique<Type>(*this);                                         \
    }                                                                                 \
                                                                                      \
private:

#include "engine/core/GameObject.h"
