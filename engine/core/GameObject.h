#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InlineVector.h"
#include "engine/core/Tags.h"
#include "engine/core/TypeCast.h"

namespace engine {

class World;
class Transform;

// A named node of the scene: a transform, a layer, an active flag and its components.
// Live objects belong to a World; objects without one (prefab contents) never run.
class GameObject : public Object {
public:
    explicit GameObject(std::string&& name);
    // A name written where the object is made (a literal) is made in place instead of moved
    // there (a tenth of making an object was that move).
    [[gnu::always_inline]] explicit GameObject(const char* name) : name_(name) { MakeTransform(); }
    explicit GameObject(const std::string& name = "GameObject") : GameObject(std::string(name)) {}
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    GameObject* AsGameObject() override { return this; }

    // Creates a live object in the current world.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates an object that belongs to no world (a prefab or template).
    static std::unique_ptr<GameObject> CreateDormant(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return Tags::Name(tag_); }
    void SetTag(std::string tag) { tag_ = Tags::Intern(tag); }
    bool CompareTag(std::string_view tag) const { return Tags::Name(tag_) == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    World* world() const { return world_; }
    bool IsDormant() const { return world_ == nullptr; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    void SetDontDestroyOnLoad(bool keep = true) { dontDestroyOnLoad_ = keep; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // The object is a T, so T's own answers are what the virtual calls would give.
        raw->hooks_ = raw->T::LifecycleHooks();
        AttachComponent(std::move(c), raw->T::UpdateSteps(), raw->T::ContactHandlers());
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = TypeCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Most objects have a transform and up to three more components: those are held inline.
    using ComponentList = InlineVector<std::unique_ptr<Component>, 4>;
    const ComponentList& components() const { return components_; }

    // "Root/Child/Leaf" among the current world's active objects (a leading "/" is allowed);
    // a bare name finds the first active object with that name.
    static GameObject* Find(std::string_view path);

    // Walks this object and its descendants in hierarchy order (pre-order).
    template <class F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true);

    bool IsDestroying() const { return destroying_; }
    std::string Path() const;

    // Counts every change that can change what a lookup through the hierarchy finds (a component
    // added or removed, a parent changed, an object switched on or off or destroyed), in every
    // world, so such a lookup can be kept until the count moves.
    static unsigned long long HierarchyChanges() { return hierarchyChanges_; }
    static void NoteHierarchyChange() { ++hierarchyChanges_; }

    // Hierarchy without going through the transform (usable before Transform is complete).
    int ChildCount() const;
    GameObject* ChildAt(int index) const;
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    static inline unsigned long long hierarchyChanges_ = 0;
    void DetachComponent(Component* c);
    Component* AttachComponent(std::unique_ptr<Component> component, unsigned char steps, unsigned char contacts);
    Component* PlaceComponent(std::unique_ptr<Component> component);
    void RefreshActive();
    void MakeTransform();

    // The flags first: they fill the room left at the end of Object.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    std::uint8_t layer_ = 0;  // 0-31
    std::uint32_t tag_ = Tags::kUntagged;
    // Places in the world's object and root lists, so removal does not search them.
    std::int32_t objectIndex_ = -1;
    std::int32_t rootIndex_ = -1;
    std::string name_;
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    ComponentList components_;
};

// Owns a tree of objects that belongs to no world: a loaded prefab, or a scene before it is
// adopted. `root` is the top; `nodes` owns every object of the tree.
struct ObjectTree {
    GameObject* root = nullptr;
    std::vector<std::unique_ptr<GameObject>> nodes;
    GameObject* Add(std::unique_ptr<GameObject> g) {
        nodes.push_back(std::move(g));
        return nodes.back().get();
    }
};

}  // namespace engine

namespace engine {

template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(this);
    for (int i = 0; i < ChildCount(); ++i) ChildAt(i)->ForEachInHierarchy(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* t = ChildAt(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject* g) {
            for (auto& c : g->components_)
                if (!c->IsDestroying())
                    if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->ParentObject()) {
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine

// Most users of game objects also move them.
#include "engine/core/Transform.h"
