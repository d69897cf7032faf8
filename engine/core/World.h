#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// Owns every live game object and runs the frame. Creating a World makes it the current one
// (the previous one comes back when it is destroyed), so tests simply put one on the stack.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr) {
        return JoinNew(new GameObject(std::move(name)), parent);
    }
    // The same with a name written where it is called: the name is made in place (inline, so
    // a literal's length is known there).
    [[gnu::always_inline]] GameObject* CreateGameObject(const char* name, Transform* parent = nullptr) {
        return JoinNew(new GameObject(name), parent);
    }
    // Takes a dormant object tree (from a loader) into this world and wakes it, unless
    // activation is suspended.
    GameObject* Adopt(ObjectTree tree, Transform* parent = nullptr);
    // Deep copy of an object tree with its components and fields; references that pointed inside
    // the original point at the matching copies.
    // The copy itself is the scene library's (it knows every component's fields); it installs
    // its copier when the engine loads.
    static ObjectTree CopyTree(const GameObject* original);
    static void SetTreeCopier(ObjectTree (*copier)(const GameObject*));

    // One whole frame of `dt` real seconds: input systems, Start of new components, fixed steps
    // (systems' FixedStep then AfterFixedStep, then FixedUpdate), Update, routines, systems'
    // Update, LateUpdate, end-of-frame destruction, systems' EndFrame.
    void Step(float dt);
    // Runs several frames of the same length.
    void StepFrames(int frames, float dt);
    // Steps `seconds` of real time in frames of `dt`.
    void StepSeconds(float seconds, float dt);

    // Delivers OnApplicationFocus to every active component, in hierarchy order.
    void SetFocus(bool hasFocus);

    void Destroy(Object* object, float delay = 0.f);
    void DestroyImmediate(Object* object);
    // Destroys every object not marked to survive scene changes (at once).
    void DestroyAllExceptPersistent();
    void DestroyAll();

    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);

    const std::vector<GameObject*>& RootObjects() const {
        CompactRoots();
        return roots_;
    }
    GameObject* Find(std::string_view path) const;
    int ObjectCount() const { return static_cast<int>(liveObjects_); }
    int ComponentCount() const;

    // Systems are asked for many times a frame: each type gets a slot number on first use and
    // the world keeps its systems by slot, so a lookup is an index, not a hash.
    template <class T>
    T& GetSystem() {
        const std::size_t slot = SystemSlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return *static_cast<T*>(bySlot_[slot]);
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) {
            RememberSlot(slot, it->second.get());
            return *static_cast<T*>(it->second.get());
        }
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(typeid(T), std::move(sys));
        RememberSlot(slot, &ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return static_cast<T*>(bySlot_[slot]);
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) return nullptr;
        RememberSlot(slot, it->second.get());
        return static_cast<T*>(it->second.get());
    }

    RoutineScheduler& Routines() { return routines_; }

    // While suspended, new objects get no Awake/OnEnable; ResumeActivation runs them for
    // everything that is active, in hierarchy order. Loaders and Instantiate use this so that
    // references are set before any component wakes.
    void SuspendActivation();
    void ResumeActivation();
    bool ActivationSuspended() const { return suspend_ > 0; }
    // Objects are being woken, or wait to be: some components may be switched on by their flags
    // without having had OnEnable yet.
    bool IsWaking() const { return waking_ > 0 || (suspend_ > 0 && !pendingActivation_.empty()); }

    // Lifecycle plumbing used by GameObject, Component and Behaviour.
    void ComponentAttached(Component* c);
    // The same for a component whose update steps and contact callbacks are known where it
    // is made (they are what its UpdateSteps and ContactHandlers return).
    void ComponentAttached(Component* c, unsigned char steps, unsigned char contacts);
    void ComponentEnabledChanged(Component* c);
    void ActiveChanged(GameObject* g);
    void ParentChanged(GameObject* g, Transform* oldParent);

private:
    friend class GameObject;
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    // Takes a game object just made (with its transform) into this world, under `parent`.
    GameObject* JoinNew(GameObject* raw, Transform* parent);
    void WakeAndEnable(Component* c);
    void Disable(Component* c);
    void ActivateTree(GameObject* g);
    void DeactivateTree(GameObject* g);
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* g, bool bulk = false);
    void SortSystems();
    void DestroyComponentNow(Component* c, bool detach);
    // Registers a component of this world in the frame's lists.
    void Track(Component* c);
    void Track(Component* c, unsigned char steps, unsigned char contacts);
    // A component with nothing to start (no Start, no update step) joins without a place in
    // components_.
    void TrackStartsAtOnce(Component* c) {
        c->worldIndex_ = Component::kStartsAtOnce;
        c->joinOrder_ = nextJoinOrder_++;
    }
    // Takes ownership of `g` (the list holds it from here on).
    void TrackObject(GameObject* g);
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);
    // Destruction leaves holes in the lists (so it costs only what is destroyed); these close
    // them, keeping the order, once per frame.
    void Compact();
    void CompactRoots() const;
    // Notes a hole at place `at` of a list: `holes` is set, `from` is the first hole's place.
    static void NoteHole(bool& holes, size_t& from, size_t at) {
        if (!holes || at < from) from = at;
        holes = true;
    }

    // Every object of the world; a destroyed one leaves an empty slot until Compact.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    bool objectHoles_ = false;
    size_t objectHoleFrom_ = 0;
    // Root objects in hierarchy order; a removed root leaves a null until CompactRoots.
    mutable std::vector<GameObject*> roots_;
    mutable bool rootHoles_ = false;
    mutable size_t rootHoleFrom_ = 0;
    // Every component that has a Start or an update step, in the order they joined the world
    // (the order the starts run in); the others are found through their objects.
    std::vector<Component*> components_;
    // The components that run one update step now: their type has the step, they are enabled
    // and they have started. Kept in the order they joined the world, so the steps run in that
    // order without looking at the components that skip them. A component leaving empties its
    // slot (so a step being run keeps its place), and the slots close up before the next run.
    struct StepList {
        struct Entry {
            Component* component;  // null: left
            std::uint64_t joinOrder;
        };
        static constexpr size_t kNotRunning = ~size_t(0);
        std::vector<Entry> entries;
        // The place of the component being run while the step runs.
        size_t cursor = kNotRunning;
        bool holes = false;
        void Add(Component* c);
        void Remove(Component* c);
        void CloseHoles();
        void Clear();
    };
    StepList fixedUpdaters_, updaters_, lateUpdaters_;
    std::uint64_t nextJoinOrder_ = 0;
    // Puts a component in, or takes it out of, the lists of the steps it runs now.
    void ListSteps(Component* c);
    void UnlistSteps(Component* c);
    template <class Call>
    void RunStep(StepList& list, Call call);
    bool needsCompact_ = false;  // components_ has holes, the first at componentHoleFrom_
    size_t componentHoleFrom_ = 0;
    // Set when a component was enabled before it started; RunStarts only scans then.
    bool startsWaiting_ = false;
    // The lowest place in components_ that may wait to start: the scan begins there.
    size_t firstWaiting_ = 0;
    // An object to destroy at the end of a frame (no handle: see Object::NoteListed).
    struct PendingDestroy {
        Object* object;
        GameObject* tree;  // the object when it is a game object
        std::uint64_t id;
        double time;
    };
    // Destroying thousands of small trees in a row waits mostly on memory last touched when they
    // were made; the entries are destroyed in batches whose memory is asked for first.
    static constexpr size_t kTreeBatch = 16;
    static void PrefetchTrees(const PendingDestroy* entries, size_t count);
    void ReleasePending(std::vector<PendingDestroy>& list);
    std::vector<PendingDestroy> pendingDestroy_;
    // Emptied lists kept for the next frame's destruction, so it allocates nothing.
    std::vector<PendingDestroy> spareDestroy_;
    // The objects of the tree being destroyed (kept between trees, so it allocates nothing),
    // and how deep destruction runs (a tree destroyed by a call from inside another's).
    std::vector<GameObject*> treeList_;
    int treeDepth_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> orderedSystems_;
    mutable std::vector<WorldSystem*> bySlot_;
    static std::size_t NextSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
    void RememberSlot(std::size_t slot, WorldSystem* system) const {
        if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = system;
    }
    RoutineScheduler routines_;
    double fixedAccumulator_ = 0.0;
    int suspend_ = 0;
    int waking_ = 0;  // depth of ActivateTree
    World* previous_ = nullptr;
    bool stepping_ = false;
    bool systemsNeedSort_ = false;
    // The components whose type has OnApplicationFocus (a few of the thousands), so a focus
    // change finds them without a walk over every object of the world.
    std::unordered_set<Component*> focusListeners_;
    // Objects added, switched on or given components while activation was suspended.
    std::vector<Ref<GameObject>> pendingActivation_;
    void NotePendingActivation(GameObject* g);
};

// Scene-wide helpers on the current world.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), parent);
    if (!copy) return nullptr;
    // The copy's component at the same place in the same order.
    const auto& src = component->gameObject()->components();
    for (size_t i = 0; i < src.size() && i < copy->components().size(); ++i)
        if (src[i].get() == component) return dynamic_cast<T*>(copy->components()[i].get());
    return copy->GetComponent<T>();
}
template <class T>
T* Instantiate(const T* component, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) {
    T* c = Instantiate(component, parent);
    if (c) c->transform()->SetPositionAndRotation(position, rotation);
    return c;
}
void Destroy(Object* object, float delay = 0.f);
void DestroyImmediate(Object* object);

}  // namespace engine
