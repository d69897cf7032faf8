#include "engine/scene/TreeCopy.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
// The reflected type of a component, by the address of its type's name: copies of one prefab
// look the same few types up again and again, and a name's text need not be hashed each time.
// A type not registered yet is asked for again next time.
const TypeInfo* InfoOf(const Component& c) {
    // A pointer, not a map: a thread-local object with a destructor is registered on its first
    // use under the dynamic loader's lock, which waits while another thread opens a library.
    thread_local auto* const knownTable = new std::unordered_map<const char*, const TypeInfo*>();
    auto& known = *knownTable;
    const char* name = c.TypeName();
    auto it = known.find(name);
    if (it != known.end()) return it->second;
    const TypeInfo* info = TypeRegistry::Find(name);
    if (info) known.emplace(name, info);
    return info;
}

// Objects and components below `src` that a copy will hold (what is being destroyed is left out).
size_t CountCopied(const GameObject* src) {
    size_t n = 1;
    for (auto& c : src->components())
        if (!c->IsDestroying()) ++n;
    Transform* t = src->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (!child->IsDestroying()) n += CountCopied(child);
    }
    return n;
}

struct Copier {
    ObjectTree& tree;
    RemapMap map;
    std::vector<Component*> components;  // every copied component, transforms too

    GameObject* CopyNode(const GameObject* src) {
        GameObject* copy = tree.Add(std::make_unique<GameObject>(src->name()));
        copy->SetTag(src->tag());
        copy->SetLayer(src->layer());
        copy->SetActive(src->activeSelf());
        map.emplace(src, copy);
        Transform* st = src->transform();
        Transform* ct = copy->transform();
        ct->SetLocalPosition(st->localPosition());
        ct->SetLocalRotation(st->localRotation());
        ct->SetLocalScale(st->localScale());
        map.emplace(st, ct);
        components.push_back(ct);
        for (auto& c : src->components()) {
            if (c.get() == st || c->IsDestroying()) continue;
            auto cc = c->Clone();
            map.emplace(c.get(), cc.get());
            components.push_back(cc.get());
            copy->AttachComponent(std::move(cc));
        }
        for (int i = 0; i < st->childCount(); ++i) {
            const GameObject* child = st->GetChild(i)->gameObject();
            if (child->IsDestroying()) continue;
            CopyNode(child)->transform()->SetParent(ct, false);
        }
        return copy;
    }
};
}  // namespace

ObjectTree TreeCopy::Copy(const GameObject* original) {
    ObjectTree tree;
    if (!original) return tree;
    Copier copier{tree, {}, {}};
    // Sized once for the whole tree (a shelf unit is a few hundred entries): every object, its
    // transform and its other components.
    const size_t count = CountCopied(original);
    copier.map.reserve(count * 2);
    copier.components.reserve(count);
    tree.root = copier.CopyNode(original);
    copier.map.Seal();
    for (Component* c : copier.components)
        if (const TypeInfo* info = InfoOf(*c)) TypeRegistry::RemapReferences(*info, *c, copier.map);
    return tree;
}


namespace {
// Installed when the engine library loads, before any world copies a tree.
const bool g_installed = [] {
    World::SetTreeCopier(&TreeCopy::Copy);
    return true;
}();
}  // namespace

}  // namespace engine
