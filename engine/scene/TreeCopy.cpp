#include "engine/scene/TreeCopy.h"

#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
GameObject* CopyNode(const GameObject* src, std::unordered_map<const Object*, Object*>& map, ObjectTree& tree) {
    GameObject* copy = tree.Add(std::make_unique<GameObject>(src->name()));
    copy->SetTag(src->tag());
    copy->SetLayer(src->layer());
    copy->SetActive(src->activeSelf());
    map[src] = copy;
    Transform* st = src->transform();
    Transform* ct = copy->transform();
    ct->SetLocalPosition(st->localPosition());
    ct->SetLocalRotation(st->localRotation());
    ct->SetLocalScale(st->localScale());
    map[st] = ct;
    for (auto& c : src->components()) {
        if (c.get() == st || c->IsDestroying()) continue;
        auto cc = c->Clone();
        map[c.get()] = cc.get();
        copy->AttachComponent(std::move(cc));
    }
    for (int i = 0; i < st->childCount(); ++i) {
        const GameObject* child = st->GetChild(i)->gameObject();
        if (child->IsDestroying()) continue;
        CopyNode(child, map, tree)->transform()->SetParent(ct, false);
    }
    return copy;
}
}  // namespace

ObjectTree TreeCopy::Copy(const GameObject* original) {
    ObjectTree tree;
    if (!original) return tree;
    std::unordered_map<const Object*, Object*> map;
    tree.root = CopyNode(original, map, tree);
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) TypeRegistry::RemapReferences(*c, map);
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
