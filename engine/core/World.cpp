#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
World* g_current = nullptr;

// Asks for the memory of `bytes` at `at` ahead of its use (only a hint: nothing is read).
void Prefetch(const void* at, std::size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(p + i);
    __builtin_prefetch(p + bytes - 1);
}
// What the frame's loops read of a component: its table, flags and object.
constexpr std::size_t kComponentHead = 80;
// How far ahead of the one being worked on the frame's loops ask for components.
constexpr std::size_t kAhead = 8;
}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
    Time::Reset();
}

World::~World() {
    DestroyAll();
    routines_.Clear();
    orderedSystems_.clear();
    bySlot_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

std::size_t World::NextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

// Flattened like ComponentAttached: every object made in code passes through here.
[[gnu::flatten]] GameObject* World::JoinNew(GameObject* raw, Transform* parent) {
    raw->world_ = this;
    TrackObject(raw);
    // One made under a parent never stays a root: it is not listed as one only to leave.
    if (!parent) AddRoot(raw);
    // The transform joins as ComponentAttached would take it, without asking what is known:
    // it has no update steps, contacts or lifecycle calls, so it has nothing to start, and a
    // new object is active (it is switched off below if its parent is off).
    static_assert(UpdateStepsOf<Transform>() == 0 && ContactHandlersOf<Transform>() == 0 &&
                  LifecycleHooksOf<Transform>() == 0);
    Transform* t = raw->transform_;
    TrackStartsAtOnce(t);
    t->steps_ = 0;
    t->contactHandlers_ = 0;
    if (suspend_ > 0) {
        NotePendingActivation(raw);
    } else {
        t->awoken_ = true;
        t->enabledCalled_ = true;
        t->started_ = true;
    }
    if (parent) t->JoinParentAsNew(parent);
    return raw;
}

GameObject* World::Adopt(ObjectTree tree, Transform* parent) {
    GameObject* raw = tree.root;
    if (!raw) return nullptr;
    SuspendActivation();
    std::vector<GameObject*> order;
    order.reserve(tree.nodes.size());
    raw->ForEachInHierarchy([&](GameObject* g) { order.push_back(g); });
    for (GameObject* g : order) {
        g->world_ = this;
        for (auto& c : g->components_) Track(c.get());
    }
    for (auto& n : tree.nodes) TrackObject(n.release());
    tree.nodes.clear();
    AddRoot(raw);
    NotePendingActivation(raw);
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
    // Those with nothing to start are not in that list: their objects hold them.
    for (const auto& g : objects_)
        if (g)
            for (const auto& c : g->components_)
                if (c->worldIndex_ == Component::kStartsAtOnce) ++n;
    return n;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::Track(Component* c) {
    c->hooks_ = c->LifecycleHooks();
    Track(c, c->UpdateSteps(), c->ContactHandlers());
}

void World::Track(Component* c, unsigned char steps, unsigned char contacts) {
    // Only a component with a Start or an update step waits to start: the others are not
    // listed for the scan (most of the components of a frame that makes thousands of objects).
    if (steps || (c->hooks_ & Component::kStartHook)) {
        c->worldIndex_ = static_cast<std::int32_t>(components_.size());
        components_.push_back(c);
        c->joinOrder_ = nextJoinOrder_++;
    } else {
        TrackStartsAtOnce(c);
    }
    c->steps_ = steps;
    c->contactHandlers_ = contacts;
    if (c->hooks_ & Component::kFocusHook) focusListeners_.insert(c);
    // (One made by now has not started: only a component taken in again can join a list.)
    if (steps && c->started_) ListSteps(c);
}

// ---- update step lists -----------------------------------------------------------------------

void World::StepList::Add(Component* c) {
    const std::uint64_t order = c->joinOrder_;
    // A component joins after every one listed unless it is older than the newest of them
    // (one switched back on): new objects need no search.
    if (entries.empty() || entries.back().joinOrder < order) {
        c->stepPlace_ = static_cast<std::uint32_t>(entries.size());
        entries.push_back({c, order});
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.joinOrder < o; });
    const size_t at = static_cast<size_t>(it - entries.begin());
    c->stepPlace_ = static_cast<std::uint32_t>(at);
    if (it != entries.end() && it->joinOrder == order) {
        it->component = c;  // back in the slot it left
        return;
    }
    entries.insert(it, {c, order});
    // Joining before the one being run: that one moves up a place (and the newcomer waits for
    // the next run, as it would have in a list of every component).
    if (cursor != kNotRunning && at <= cursor) ++cursor;
}

void World::StepList::Remove(Component* c) {
    size_t at = c->stepPlace_;
    if (at >= entries.size() || entries[at].component != c) {
        auto it = std::lower_bound(entries.begin(), entries.end(), c->joinOrder_,
                                   [](const Entry& e, std::uint64_t order) { return e.joinOrder < order; });
        if (it == entries.end() || it->component != c) return;
        at = static_cast<size_t>(it - entries.begin());
    }
    entries[at].component = nullptr;
    holes = true;
}

void World::StepList::CloseHoles() {
    if (!holes || cursor != kNotRunning) return;
    holes = false;
    std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
}

void World::StepList::Clear() {
    entries.clear();
    holes = false;
}

void World::ListSteps(Component* c) {
    if (!c->steps_ || !c->started_ || !c->enabledCalled_ || c->destroying_ || c->worldIndex_ < 0) return;
    const unsigned char missing = static_cast<unsigned char>(c->steps_ & ~c->listedSteps_);
    if (!missing) return;
    c->listedSteps_ |= missing;
    if (missing & Component::kFixedUpdateStep) fixedUpdaters_.Add(c);
    if (missing & Component::kUpdateStep) updaters_.Add(c);
    if (missing & Component::kLateUpdateStep) lateUpdaters_.Add(c);
}

void World::UnlistSteps(Component* c) {
    if (!c->listedSteps_) return;
    if (c->listedSteps_ & Component::kFixedUpdateStep) fixedUpdaters_.Remove(c);
    if (c->listedSteps_ & Component::kUpdateStep) updaters_.Remove(c);
    if (c->listedSteps_ & Component::kLateUpdateStep) lateUpdaters_.Remove(c);
    c->listedSteps_ = 0;
}

template <class Call>
void World::RunStep(StepList& list, Call call) {
    list.CloseHoles();
    // A frame stepped from inside a step (a test's component may) keeps the outer run's place.
    const size_t outer = list.cursor;
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        if (list.cursor + kAhead < list.entries.size() && list.entries[list.cursor + kAhead].component)
            Prefetch(list.entries[list.cursor + kAhead].component, kComponentHead);
        if (Component* c = list.entries[list.cursor].component) call(c);
    }
    list.cursor = outer;
}

void World::TrackObject(GameObject* g) {
    std::unique_ptr<GameObject> owned(g);  // freed if the list cannot grow
    g->objectIndex_ = static_cast<std::int32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    ++liveObjects_;
}

void World::AddRoot(GameObject* g) {
    if (g->rootIndex_ >= 0) return;
    g->rootIndex_ = static_cast<std::int32_t>(roots_.size());
    roots_.push_back(g);
}

void World::RemoveRoot(GameObject* g) {
    const long long i = g->rootIndex_;
    if (i < 0 || static_cast<size_t>(i) >= roots_.size() || roots_[static_cast<size_t>(i)] != g) return;
    roots_[static_cast<size_t>(i)] = nullptr;
    g->rootIndex_ = -1;
    NoteHole(rootHoles_, rootHoleFrom_, static_cast<size_t>(i));
}

void World::CompactRoots() const {
    if (!rootHoles_) return;
    rootHoles_ = false;
    // Everything before the first hole keeps its place.
    rootHoleFrom_ = std::min(rootHoleFrom_, roots_.size());
    roots_.erase(std::remove(roots_.begin() + static_cast<std::ptrdiff_t>(rootHoleFrom_), roots_.end(), nullptr),
                 roots_.end());
    for (size_t i = rootHoleFrom_; i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<std::int32_t>(i);
}

void World::ComponentAttached(Component* c) {
    c->hooks_ = c->LifecycleHooks();
    ComponentAttached(c, c->UpdateSteps(), c->ContactHandlers());
}

// Flattened (every call it makes to this file's helpers inlined): each new object's components
// pass through here, tens of thousands in a frame that makes a store's contents.
[[gnu::flatten]] void World::ComponentAttached(Component* c, unsigned char steps, unsigned char contacts) {
    Track(c, steps, contacts);
    if (suspend_ > 0) NotePendingActivation(c->gameObject_);
    else if (c->gameObject_->activeInHierarchy_) WakeAndEnable(c);
}

void World::NotePendingActivation(GameObject* g) {
    // Consecutive notes for one object (its components one by one) are kept once.
    if (!pendingActivation_.empty() && pendingActivation_.back().Get() == g) return;
    pendingActivation_.emplace_back(g);
}

void World::WakeAndEnable(Component* c) {
    if (c->destroying_ || !c->gameObject_->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        if (c->hooks_ & Component::kAwakeHook) c->Awake();
    }
    // Awake may have switched the object off or destroyed it.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        if (c->worldIndex_ == Component::kStartsAtOnce) {
            c->started_ = true;  // nothing to start: it never waits for the scan
        } else if (!c->started_) {
            if (!startsWaiting_ || static_cast<size_t>(c->worldIndex_) < firstWaiting_)
                firstWaiting_ = c->worldIndex_ >= 0 ? static_cast<size_t>(c->worldIndex_) : 0;
            startsWaiting_ = true;
        } else {
            ListSteps(c);
        }
        if (c->hooks_ & Component::kOnEnableHook) c->OnEnable();
    }
}

void World::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    if (c->listedSteps_) UnlistSteps(c);
    if (c->ranRoutines_) routines_.StopAllOwnedBy(c);
    if (c->hooks_ & Component::kOnDisableHook) c->OnDisable();
}

void World::ComponentEnabledChanged(Component* c) {
    if (c->gameObject_ && c->gameObject_->transform_->IsWatchedForLayout()) Transform::NoteLayoutChange();
    if (c->destroying_) return;
    if (suspend_ > 0) {
        NotePendingActivation(c->gameObject_);
        return;
    }
    if (c->enabled_) WakeAndEnable(c);
    else Disable(c);
}

void World::ActiveChanged(GameObject* g) {
    if (suspend_ > 0) {
        NotePendingActivation(g);
        return;
    }
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (g->activeInHierarchy_) WakeAndEnable(c);
        else Disable(c);
    }
}

void World::ParentChanged(GameObject* g, Transform* oldParent) {
    if (!oldParent && g->transform_->parent()) RemoveRoot(g);
    if (oldParent == nullptr && g->transform_->parent() == nullptr) return;
    if (!g->transform_->parent()) AddRoot(g);
}

void World::ActivateTree(GameObject* g) {
    if (!g->activeInHierarchy_ || g->destroying_) return;
    ++waking_;
    for (size_t i = 0; i < g->components_.size(); ++i) WakeAndEnable(g->components_[i].get());
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) ActivateTree(g->transform_->children_[i]->gameObject());
    --waking_;
}

void World::DeactivateTree(GameObject* g) {
    for (size_t i = 0; i < g->components_.size(); ++i) Disable(g->components_[i].get());
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) DeactivateTree(g->transform_->children_[i]->gameObject());
}

void World::SuspendActivation() { ++suspend_; }

void World::ResumeActivation() {
    if (suspend_ == 0) return;
    if (--suspend_ > 0) return;
    // Wake everything that became active while suspended, in hierarchy order: the roots above
    // what was added or switched meanwhile, in the order of the roots. Everything else was woken
    // when it was switched on, so only the branches down to the noted objects are walked, and
    // each noted object's tree as a whole: a prefab copied into a big tree wakes its own objects
    // without a visit to every object beside it.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    if (pending.empty()) return;
    CompactRoots();
    std::unordered_set<const GameObject*> noted;  // woken with their whole trees
    std::unordered_set<const GameObject*> above;  // on the way down to a noted object
    noted.reserve(pending.size());
    std::vector<GameObject*> roots;
    roots.reserve(pending.size());
    for (const Ref<GameObject>& ref : pending) {
        GameObject* g = ref.Get();
        if (!g || g->world_ != this || !noted.insert(g).second) continue;
        GameObject* top = g;
        bool known = false;  // the way up from here is marked already
        while (GameObject* up = top->ParentObject()) {
            if (!above.insert(up).second) {
                known = true;
                break;
            }
            top = up;
        }
        if (!known && top->rootIndex_ >= 0) roots.push_back(top);
    }
    std::sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) { return a->rootIndex_ < b->rootIndex_; });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::vector<Ref<GameObject>> order(roots.begin(), roots.end());
    // Children are looked at by place as the walk goes, as the tree's own walk does, so a
    // component's Awake that changes the tree is seen the same way.
    auto walk = [&](auto& self, GameObject* g) -> void {
        if (noted.count(g)) {
            ActivateTree(g);
            return;
        }
        if (!g->activeInHierarchy_ || g->destroying_ || !above.count(g)) return;
        ++waking_;
        for (size_t i = 0; i < g->transform_->children_.size(); ++i) self(self, g->transform_->children_[i]->gameObject());
        --waking_;
    };
    for (const Ref<GameObject>& ref : order)
        if (GameObject* g = ref.Get()) walk(walk, g);
}

// Flattened like ComponentAttached: every new component passes through here once.
[[gnu::flatten]] void World::RunStarts() {
    // Nothing was enabled since the last scan: nothing waits. A component enabled during this
    // scan sets the flag again, so the next scan finds it as before.
    if (!startsWaiting_) return;
    startsWaiting_ = false;
    // Everything below the first component enabled since the last scan has started already.
    for (size_t i = firstWaiting_; i < components_.size(); ++i) {
        if (i + kAhead < components_.size() && components_[i + kAhead])
            Prefetch(components_[i + kAhead], kComponentHead);
        Component* c = components_[i];
        if (c && c->enabledCalled_ && !c->started_ && !c->destroying_) {
            c->started_ = true;
            if (c->steps_) ListSteps(c);
            if (c->hooks_ & Component::kStartHook) c->Start();
        }
    }
}

void World::SetFocus(bool hasFocus) {
    // A call may destroy what the lists name, even at once: each root and component is noted as
    // listed (see Object::ReleaseListing), so one whose memory went meanwhile is passed without
    // being read. A handle to each of them, as this took before, made every component of the
    // world a lifetime block of its own at the first focus change.
    CompactRoots();
    struct Listed {
        Object* object;
        std::uint64_t id;
    };
    auto listed = [](Object* o) {
        o->NoteListed();
        return Listed{o, o->GetInstanceID()};
    };
    std::vector<Listed> roots;
    roots.reserve(roots_.size());
    for (GameObject* r : roots_) roots.push_back(listed(r));
    std::vector<Listed> list;
    // A listener's place in its root's tree: the places of the objects down to it among their
    // siblings, then its place among its object's components. Sorted, the places give the order
    // of a walk of the tree (parents before their children, children in their order).
    struct Placed {
        std::vector<std::uint32_t> places;
        Component* component;
    };
    std::vector<Placed> placed;
    for (const Listed& root : roots) {
        if (!Object::ReleaseListing(root.object, root.id)) continue;
        auto* r = static_cast<GameObject*>(root.object);
        list.clear();
        // Only the components whose type has the call are listed, those under this root on
        // active objects (a walk of the tree passes an inactive object's branch), listed when
        // the root's turn comes, as the calls before it may have changed the trees.
        placed.clear();
        for (Component* c : focusListeners_) {
            GameObject* g = c->gameObject_;
            if (!g || !g->activeInHierarchy_) continue;
            Placed p{{}, c};
            const auto& own = g->components_;
            std::uint32_t at = 0;
            while (at < own.size() && own[at].get() != c) ++at;
            p.places.push_back(at);
            GameObject* up = g;
            bool walked = true;  // every object from the root down to it is active
            while (up != r) {
                Transform* parent = up->transform_->parent();
                if (!parent) break;
                const auto& siblings = parent->children_;
                std::uint32_t place = 0;
                while (place < siblings.size() && siblings[place] != up->transform_) ++place;
                p.places.push_back(place);
                up = parent->gameObject_;
                walked = walked && up->activeInHierarchy_;
            }
            if (up != r || !walked) continue;  // under another root, or below an inactive object
            std::reverse(p.places.begin(), p.places.end());
            placed.push_back(std::move(p));
        }
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            // The component's own place comes last: an object's listeners come before its
            // children's, whose lists are longer.
            const size_t n = std::min(a.places.size(), b.places.size());
            for (size_t i = 0; i + 1 < n; ++i)
                if (a.places[i] != b.places[i]) return a.places[i] < b.places[i];
            if (a.places.size() != b.places.size()) return a.places.size() < b.places.size();
            return a.places.back() < b.places.back();
        });
        for (const Placed& p : placed) list.push_back(listed(p.component));
        for (const Listed& entry : list) {
            if (!Object::ReleaseListing(entry.object, entry.id)) continue;
            auto* c = static_cast<Component*>(entry.object);
            if (c->IsAlive() && c->enabledCalled_) c->OnApplicationFocus(hasFocus);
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
        RunStep(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); });
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    if (guard >= 64) fixedAccumulator_ = 0.0;

    RunStarts();
    RunStep(updaters_, [](Component* c) { c->Update(); });
    routines_.Tick(Time::deltaTime, Time::unscaledDeltaTime, Time::frameCount);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->Update(Time::deltaTime);
    RunStep(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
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
    object->NoteListed();
    pendingDestroy_.push_back(
        {object, object->AsGameObject(), object->GetInstanceID(), Time::timeAsDouble + std::max(0.f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    // The lists are compacted at the end of the frame, so destroying many objects one by one
    // stays linear.
    DestroyNow(object);
}

void World::FlushDestroyed() {
    if (pendingDestroy_.empty() && !needsCompact_ && !objectHoles_ && !rootHoles_) return;
    // The list being run swaps with last frame's emptied one, so neither is allocated again.
    std::vector<PendingDestroy> pending = std::move(spareDestroy_);
    pending.clear();
    pending.swap(pendingDestroy_);
    for (size_t k = 0; k < pending.size(); ++k) {
        if (k % kTreeBatch == 0) PrefetchTrees(pending.data() + k, std::min(kTreeBatch, pending.size() - k));
        PendingDestroy& p = pending[k];
        // Destroyed meanwhile (by another entry, with its tree, or at once): nothing to read.
        if (!Object::ReleaseListing(p.object, p.id) || !p.object->IsAlive()) continue;
        if (p.time > Time::timeAsDouble + 1e-9) {
            p.object->NoteListed();
            pendingDestroy_.push_back(p);
            continue;
        }
        // A game object's entry knows it already (no virtual call to find out).
        if (p.tree) {
            if (p.tree->world_ == this) DestroyObjectTree(p.tree);
        } else {
            DestroyNow(p.object);
        }
    }
    pending.clear();
    if (pending.capacity() > spareDestroy_.capacity()) spareDestroy_ = std::move(pending);
    Compact();
}

void World::PrefetchTrees(const PendingDestroy* entries, size_t count) {
    // An entry whose object went meanwhile must not be read; while none has, all can be.
    if (Object::AnyGoneWhileListed()) return;
    const double now = Time::timeAsDouble + 1e-9;
    auto due = [&](const PendingDestroy& p) { return p.tree && p.time <= now; };
    // Level by level, so the misses of the batch overlap: the objects, then their components,
    // then their children's transforms, objects and components.
    for (size_t i = 0; i < count; ++i)
        if (due(entries[i])) Prefetch(entries[i].tree, sizeof(GameObject));
    for (size_t i = 0; i < count; ++i)
        if (due(entries[i]))
            for (const auto& c : entries[i].tree->components_) Prefetch(c.get(), kComponentHead);
    for (size_t i = 0; i < count; ++i)
        if (due(entries[i]))
            for (const Transform* t : entries[i].tree->transform_->children_) Prefetch(t, sizeof(Transform));
    for (size_t i = 0; i < count; ++i)
        if (due(entries[i]))
            for (const Transform* t : entries[i].tree->transform_->children_)
                if (t->gameObject_) Prefetch(t->gameObject_, sizeof(GameObject));
    for (size_t i = 0; i < count; ++i)
        if (due(entries[i]))
            for (const Transform* t : entries[i].tree->transform_->children_)
                if (t->gameObject_)
                    for (const auto& c : t->gameObject_->components_)
                        if (c.get() != t) Prefetch(c.get(), kComponentHead);
}

void World::DestroyNow(Object* object) {
    if (GameObject* g = object->AsGameObject()) {
        if (g->world_ != this) return;
        DestroyObjectTree(g);
    } else if (Component* c = object->AsComponent()) {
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
    GameObject::NoteHierarchyChange();
    if (c->enabledCalled_) Disable(c);
    if (c->awoken_ && (c->hooks_ & Component::kOnDestroyHook)) c->OnDestroy();
    if (c->ranRoutines_) routines_.StopAllOwnedBy(c);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnObjectDestroyed(c);
    if (c->worldIndex_ >= 0 && static_cast<size_t>(c->worldIndex_) < components_.size() &&
        components_[static_cast<size_t>(c->worldIndex_)] == c) {
        components_[static_cast<size_t>(c->worldIndex_)] = nullptr;
        NoteHole(needsCompact_, componentHoleFrom_, static_cast<size_t>(c->worldIndex_));
    } else if (c->worldIndex_ == Component::kStartsAtOnce) {
        c->worldIndex_ = Component::kNotInWorld;  // no longer counted (see ComponentCount)
    }
    if (c->listedSteps_) UnlistSteps(c);
    if (c->hooks_ & Component::kFocusHook) focusListeners_.erase(c);
    c->MarkDestroyed();
    if (detach) c->gameObject_->DetachComponent(c);
}

// Flattened like ComponentAttached: every destroyed tree and its components pass through here.
[[gnu::flatten]] void World::DestroyObjectTree(GameObject* g, bool bulk) {
    if (g->destroying_) return;
    GameObject::NoteHierarchyChange();
    // The whole tree is marked first so lookups during OnDisable/OnDestroy skip it.
    // (The list is the world's own; a tree destroyed from inside this one's OnDisable or
    // OnDestroy makes its own.)
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++treeDepth_};
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& tree = treeDepth_ == 1 ? treeList_ : nested;
    tree.clear();
    // In hierarchy order (pre-order), as ForEachInHierarchy walks it, read straight from the lists.
    auto collect = [&tree](auto& self, GameObject* o) -> void {
        tree.push_back(o);
        o->destroying_ = true;
        const Transform::ChildList& children = o->transform_->children_;
        for (size_t i = 0; i < children.size(); ++i) {
            Transform* child = children[i];
            if (child->children_.empty()) {
                tree.push_back(child->gameObject_);
                child->gameObject_->destroying_ = true;
            } else {
                self(self, child->gameObject_);
            }
        }
    };
    collect(collect, g);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledCalled_) Disable(c);
        }
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroying_) DestroyComponentNow(c, false);
        }
    if (Transform* p = g->transform_->parent()) p->RemoveChild(g->transform_);
    if (!bulk) RemoveRoot(g);
    for (GameObject* o : tree) {
        for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnObjectDestroyed(o);
        o->MarkDestroyed();
    }
    // Tearing the whole world down frees everything at the end instead of one tree at a time.
    if (bulk) return;
    // Freed in the order they joined the world, as the list held them (a tree made top down
    // is in that order already).
    auto joined = [](GameObject* a, GameObject* b) { return a->objectIndex_ < b->objectIndex_; };
    if (!std::is_sorted(tree.begin(), tree.end(), joined)) std::sort(tree.begin(), tree.end(), joined);
    for (GameObject* o : tree) {
        const long long i = o->objectIndex_;
        if (i < 0 || static_cast<size_t>(i) >= objects_.size() || objects_[static_cast<size_t>(i)].get() != o) continue;
        objects_[static_cast<size_t>(i)].reset();
        --liveObjects_;
        NoteHole(objectHoles_, objectHoleFrom_, static_cast<size_t>(i));
    }
    tree.clear();
}

void World::Compact() {
    CompactRoots();
    // The step lists close up now rather than at their next run, so what joins them next frame
    // keeps the place it is given until it leaves (a frame that makes and destroys objects
    // finds each one's entry at once).
    fixedUpdaters_.CloseHoles();
    updaters_.CloseHoles();
    lateUpdaters_.CloseHoles();
    // Only what stood behind the first hole moves (and is numbered again).
    if (objectHoles_) {
        objectHoles_ = false;
        objectHoleFrom_ = std::min(objectHoleFrom_, objects_.size());
        const auto from = objects_.begin() + static_cast<std::ptrdiff_t>(objectHoleFrom_);
        objects_.erase(std::remove(from, objects_.end(), nullptr), objects_.end());
        for (size_t i = objectHoleFrom_; i < objects_.size(); ++i)
            objects_[i]->objectIndex_ = static_cast<std::int32_t>(i);
    }
    if (!needsCompact_) return;
    needsCompact_ = false;
    componentHoleFrom_ = std::min(componentHoleFrom_, components_.size());
    // Places from the first hole on move down: a scan still to come starts there at the latest.
    if (firstWaiting_ > componentHoleFrom_) firstWaiting_ = componentHoleFrom_;
    components_.erase(std::remove(components_.begin() + static_cast<std::ptrdiff_t>(componentHoleFrom_),
                                  components_.end(), nullptr),
                      components_.end());
    for (size_t i = componentHoleFrom_; i < components_.size(); ++i)
        components_[i]->worldIndex_ = static_cast<std::int32_t>(i);
}

void World::DestroyAllExceptPersistent() {
    CompactRoots();
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_ && r->IsAlive()) DestroyObjectTree(r);
    Compact();
}

void World::DestroyAll() {
    CompactRoots();
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->IsAlive()) DestroyObjectTree(r, true);
    objects_.clear();
    liveObjects_ = 0;
    objectHoles_ = false;
    roots_.clear();
    rootHoles_ = false;
    components_.clear();
    focusListeners_.clear();
    needsCompact_ = false;
    firstWaiting_ = 0;
    fixedUpdaters_.Clear();
    updaters_.Clear();
    lateUpdaters_.Clear();
    ReleasePending(pendingDestroy_);
}

void World::ReleasePending(std::vector<PendingDestroy>& list) {
    for (auto& p : list) Object::ReleaseListing(p.object, p.id);
    list.clear();
}

// ---- lookups and copies ----------------------------------------------------------------------

GameObject* World::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    CompactRoots();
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
ObjectTree (*g_copier)(const GameObject*) = nullptr;
}  // namespace

void World::SetTreeCopier(ObjectTree (*copier)(const GameObject*)) { g_copier = copier; }

ObjectTree World::CopyTree(const GameObject* original) {
    if (!g_copier) {
        Log::Error("CopyTree: no tree copier is installed (the scene library installs it)");
        return {};
    }
    return g_copier(original);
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
    if (GameObject* g = object->AsGameObject()) w = g->world();
    else if (Component* c = object->AsComponent()) w = c->gameObject() ? c->gameObject()->world() : nullptr;
    if (!w) w = World::Current();
    if (w) w->Destroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    World* w = World::Current();
    if (GameObject* g = object->AsGameObject(); g && g->world()) w = g->world();
    if (w) w->DestroyImmediate(object);
}

}  // namespace engine
