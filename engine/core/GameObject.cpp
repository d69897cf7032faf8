/*
 * Builds a game object around its transform, takes components in and out, and carries active
 * changes down the tree. Attaching a component puts it in the list, moves the hierarchy count so
 * that kept lookups expire, notes a layout change if the transform is watched, and only then tells
 * the world. A dormant object has no world and skips that last step.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string&& name) : name_(std::move(name)) { MakeTransform(); }

void GameObject::MakeTransform() {
    // Made without value-initialising first: every member has its own initialiser, and
    // zeroing the whole block before that was a tenth of making an object.
    std::unique_ptr<Transform> t(new Transform);
    // Wired by hand because PlaceComponent already uses transform_. The raw pointer is taken
    // before the move empties t.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    MarkDestroyed();
    // Every component is marked before the list frees the first, so none still counts as live
    // while a sibling's destructor runs.
    for (auto& c : components_) c->MarkDestroyed();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    if (!w) {
        Log::Error("GameObject::Create(\"" + name + "\") called with no world");
        return nullptr;
    }
    return w->CreateGameObject(std::move(name), parent);
}

std::unique_ptr<GameObject> GameObject::CreateDormant(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0-31; kept " +
                     std::to_string(layer_));
        return;
    }
    if (layer != layer_ && transform_) transform_->NoteWatchedChange();
    layer_ = static_cast<std::uint8_t>(layer);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = PlaceComponent(std::move(component));
    if (world_) world_->ComponentAttached(raw);
    return raw;
}

// Used by AddComponent, which knows the type's steps and contacts already. Unlike the overload
// above, it needs a non-null component.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned char steps,
                                       unsigned char contacts) {
    Component* raw = PlaceComponent(std::move(component));
    if (world_) world_->ComponentAttached(raw, steps, contacts);
    return raw;
}

Component* GameObject::PlaceComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    NoteHierarchyChange();
    transform_->ForgetLayoutRect();
    if (transform_->IsWatchedForLayout()) Transform::NoteLayoutChange();
    return raw;
}

void GameObject::DetachComponent(Component* c) {
    NoteHierarchyChange();
    if (transform_->IsWatchedForLayout()) Transform::NoteLayoutChange();
    transform_->ForgetLayoutRect();
    // Erasing the owning pointer frees the component, so c dangles from here on.
    erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (transform_->IsWatchedForLayout()) Transform::NoteLayoutChange();
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    // Under an inactive parent, SetActive(true) changes activeSelf_ but this stays false, and the
    // next line returns with nothing announced.
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    NoteHierarchyChange();
    if (world_) world_->ActiveChanged(this);
    // Children read this object's activeInHierarchy_, so it had to be updated first. Indexing and
    // reading the size each turn keeps the loop from holding an iterator if the list changes
    // during the calls.
    for (size_t i = 0; i < transform_->children_.size(); ++i) transform_->children_[i]->gameObject()->RefreshActive();
}

GameObject* GameObject::Find(std::string_view path) {
    World* w = World::Current();
    return w ? w->Find(path) : nullptr;
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildAt(int index) const { return transform_->GetChild(index)->gameObject(); }
GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    // Built from the leaf up: "Leaf" becomes "Child/Leaf", then "Root/Child/Leaf", and the leading
    // slash is added last.
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name_ + "/" + p;
    return "/" + p;
}

}  // namespace engine
