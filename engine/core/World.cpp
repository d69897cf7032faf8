#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) {
    g_current = this;
    Time::Reset();
}

World::~World() {
    DestroyAll();
    routines_.Clear();
    orderedSystems_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto g = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = g.get();
    raw->world_ = this;
    objects_.push_back(std::move(g));
    roots_.push_back(raw);
    ComponentAttached(raw->transform_);
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

GameObject* World::Adopt(ObjectTree tree, Transform* parent) {
    GameObject* raw = tree.root;
    if (!raw) return nullptr;
    SuspendActivation();
    std::vector<GameObject*> order;
    raw->ForEachInHierarchy([&](GameObject* g) { order.push_back(g); });
    for (GameObject* g : order) {
        g->world_ = this;
        for (auto& c : g->components_) {
            c->worldIndex_ = static_cast<long long>(components_.size());
            components_.push_back(c.get());
        }
    }
    for (auto& n : tree.nodes) objects_.push_back(std::move(n));
    tree.nodes.clear();
    roots_.push_back(raw);
    if (parent) raw->transform_->SetParent(parent, false);
    else raw->RefreshActive();
    ResumeActivation();
    return raw;
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    systems_.emplace(type, std::move(system));
    orderedSystems_.push_back(raw);
    // A system first asked for in the middle of a frame joins at the end of the list and takes
    // its place in the order at the next frame, so the phase being run is not reshuffled.
    if (stepping_) systemsNeedSort_ = true;
    else SortSystems();
}

void World::SortSystems() {
    systemsNeedSort_ = false;
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

int World::ComponentCount() const {
    int n = 0;
    for (Component* c : components_)
        if (c) ++n;
    return n;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::ComponentAttached(Component* c) {
    c->worldIndex_ = static_cast<long long>(components_.size());
    components_.push_back(c);
    if (suspend_ == 0 && c->gameObject_->activeInHierarchy_) WakeAndEnable(c);
}

void World::WakeAndEnable(Component* c) {
    if (c->destroying_ || !c->gameObject_->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have switched the object off or destroyed it.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void World::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    if (dynamic_cast<Behaviour*>(c)) routines_.StopAllOwnedBy(c);
    c->OnDisable();
}

void World::ComponentEnabledChanged(Component* c) {
    if (suspend_ > 0 || c->destroying_) return;
    if (c->enabled_) WakeAndEnable(c);
    else Disable(c);
}

void World::ActiveChanged(GameObject* g) {
    if (suspend_ > 0) return;
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (g->activeInHierarchy_) WakeAndEnable(c);
        else Disable(c);
    }
}

void World::ParentChanged(GameObject* g, Transform* oldParent) {
    if (!oldParent && g->transform_->parent()) std::erase(roots_, g);
    if (oldParent == nullptr && g->transform_->parent() == nullptr) return;
    if (!g->transform_->parent() && std::find(roots_.begin(), roots_.end(), g) == roots_.end()) roots_.push_back(g);
}

void World::ActivateTree(GameObject* g) {
    if (!g->activeInHierarchy_ || g->destroying_) return;
    for (size_t i = 0; i < g->components_.size(); ++i) WakeAndEnable(g->components_[i].get());
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) ActivateTree(g->transform_->children_[i]->gameObject());
}

void World::DeactivateTree(GameObject* g) {
    for (size_t i = 0; i < g->components_.size(); ++i) Disable(g->components_[i].get());
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) DeactivateTree(g->transform_->children_[i]->gameObject());
}

void World::SuspendActivation() { ++suspend_; }

void World::ResumeActivation() {
    if (suspend_ == 0) return;
    if (--suspend_ > 0) return;
    // Wake everything that became active while suspended, in hierarchy order.
    auto roots = roots_;
    for (GameObject* g : roots) ActivateTree(g);
}

void World::RunStarts() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && !c->started_ && !c->destroying_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void World::SetFocus(bool hasFocus) {
    auto roots = roots_;
    for (GameObject* r : roots) {
        std::vector<Component*> list;
        r->ForEachInHierarchy(
            [&](GameObject* g) {
                for (auto& c : g->components_) list.push_back(c.get());
            },
            false);
        for (Component* c : list) {
            Ref<Component> alive(c);
            if (alive && c->enabledCalled_) c->OnApplicationFocus(hasFocus);
        }
    }
}

// ---- frame -----------------------------------------------------------------------------------

void World::Step(float dt) {
    if (dt < 0.f) dt = 0.f;
    Time::unscaledDeltaTime = dt;
    float clamped = std::min(dt, Time::maximumDeltaTime);
    Time::deltaTime = clamped * Time::timeScale;
    Time::timeAsDouble += Time::deltaTime;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    ++Time::frameCount;

    if (systemsNeedSort_) SortSystems();
    stepping_ = true;
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->BeginFrame(dt);

    RunStarts();

    // Fixed steps: physics first, then FixedUpdate, as many as the scaled frame time holds.
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int guard = 0;
    while (Time::fixedDeltaTime > 0.f && fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && guard < 64) {
        ++guard;
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FixedStep(Time::fixedDeltaTime);
        for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->AfterFixedStep(Time::fixedDeltaTime);
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->enabledCalled_) c->FixedUpdate();
        }
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    if (guard >= 64) fixedAccumulator_ = 0.0;

    RunStarts();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_) c->Update();
    }
    routines_.Tick(Time::deltaTime, Time::unscaledDeltaTime, Time::frameCount);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->Update(Time::deltaTime);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabledCalled_) c->LateUpdate();
    }
    FlushDestroyed();
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->EndFrame();
    stepping_ = false;
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    if (dt <= 0.f) return;
    int frames = static_cast<int>(seconds / dt + 0.5f);
    StepFrames(frames, dt);
}

// ---- destruction -----------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    pendingDestroy_.push_back({object, object->GetLifetime(), Time::timeAsDouble + std::max(0.f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    DestroyNow(object);
    Compact();
}

void World::FlushDestroyed() {
    if (pendingDestroy_.empty() && !needsCompact_) return;
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& p : pending) {
        if (!p.life->alive) continue;
        if (p.time > Time::timeAsDouble + 1e-9) {
            pendingDestroy_.push_back(p);
            continue;
        }
        DestroyNow(p.object);
    }
    Compact();
}

void World::DestroyNow(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        if (g->world_ != this) return;
        DestroyObjectTree(g);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            // Destroying a transform destroys its object.
            if (c->gameObject_) DestroyObjectTree(c->gameObject_);
            return;
        }
        DestroyComponentNow(c, true);
    }
}

void World::DestroyComponentNow(Component* c, bool detach) {
    if (c->destroying_ && detach) return;
    c->destroying_ = true;
    Disable(c);
    if (c->awoken_) c->OnDestroy();
    routines_.StopAllOwnedBy(c);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnObjectDestroyed(c);
    if (c->worldIndex_ >= 0 && static_cast<size_t>(c->worldIndex_) < components_.size() &&
        components_[static_cast<size_t>(c->worldIndex_)] == c) {
        components_[static_cast<size_t>(c->worldIndex_)] = nullptr;
        needsCompact_ = true;
    }
    c->MarkDestroyed();
    if (detach) c->gameObject_->DetachComponent(c);
}

void World::DestroyObjectTree(GameObject* g, bool bulk) {
    if (g->destroying_) return;
    // The whole tree is marked first so lookups during OnDisable/OnDestroy skip it.
    std::vector<GameObject*> tree;
    g->ForEachInHierarchy([&](GameObject* o) { tree.push_back(o); });
    for (GameObject* o : tree) o->destroying_ = true;
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) Disable(o->components_[i].get());
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroying_) DestroyComponentNow(c, false);
        }
    if (Transform* p = g->transform_->parent()) std::erase(p->children_, g->transform_);
    if (!bulk) std::erase(roots_, g);
    for (GameObject* o : tree) {
        for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnObjectDestroyed(o);
        o->MarkDestroyed();
    }
    // Tearing the whole world down frees everything at the end instead of one tree at a time.
    if (bulk) return;
    std::vector<GameObject*> set(tree.begin(), tree.end());
    std::sort(set.begin(), set.end());
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) {
        return std::binary_search(set.begin(), set.end(), p.get());
    });
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = static_cast<long long>(i);
}

void World::DestroyAllExceptPersistent() {
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_ && r->IsAlive()) DestroyObjectTree(r);
    Compact();
}

void World::DestroyAll() {
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->IsAlive()) DestroyObjectTree(r, true);
    objects_.clear();
    roots_.clear();
    components_.clear();
    pendingDestroy_.clear();
}

// ---- lookups and copies ----------------------------------------------------------------------

GameObject* World::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->destroying_ || !r->activeInHierarchy_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    if (slash == std::string_view::npos) {
        // A bare name: the first active object anywhere with that name.
        for (GameObject* r : roots_) {
            GameObject* found = nullptr;
            r->ForEachInHierarchy(
                [&](GameObject* g) {
                    if (!found && g->name() == first && !g->destroying_) found = g;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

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

ObjectTree World::CopyTree(const GameObject* original) {
    ObjectTree tree;
    if (!original) return tree;
    std::unordered_map<const Object*, Object*> map;
    tree.root = CopyNode(original, map, tree);
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) TypeRegistry::RemapReferences(*c, map);
    return tree;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    return Adopt(CopyTree(original), parent);
}

GameObject* World::Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    if (!original) return Instantiate(original, parent);
    SuspendActivation();
    GameObject* g = Instantiate(original, parent);
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    ResumeActivation();
    return g;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    World* w = World::Current();
    return w ? w->Instantiate(original, parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    World* w = World::Current();
    return w ? w->Instantiate(original, position, rotation, parent) : nullptr;
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    World* w = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(object)) w = g->world();
    else if (auto* c = dynamic_cast<Component*>(object)) w = c->gameObject() ? c->gameObject()->world() : nullptr;
    if (!w) w = World::Current();
    if (w) w->Destroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    World* w = World::Current();
    if (auto* g = dynamic_cast<GameObject*>(object); g && g->world()) w = g->world();
    if (w) w->DestroyImmediate(object);
}

}  // namespace engine
