// Objects, transforms, components and their lifetimes are recycled from pools and keep short
// lists inline: these cases are where reuse could leak one object's identity into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineVector.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
std::vector<std::string> g_calls;

struct Noting : Behaviour {
    ENGINE_COMPONENT(Noting)
public:
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override { g_calls.push_back(name() + ".Update"); }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
};

// Destroys its targets during its Update, at once or at the end of the frame, and makes a new
// object in their place.
struct Destroyer : Behaviour {
    ENGINE_COMPONENT(Destroyer)
public:
    std::vector<Ref<GameObject>> now;
    std::vector<Ref<GameObject>> later;
    bool makeOne = false;
    void Update() override {
        for (auto& r : now) DestroyImmediate(r.Get());
        for (auto& r : later) Destroy(r.Get());
        if (!makeOne) return;
        makeOne = false;
        gameObject()->world()->CreateGameObject("replacement")->AddComponent<Noting>();
    }
};

// Takes handles to itself and its tree while going down (none was taken before).
struct TakesHandles : Behaviour {
    ENGINE_COMPONENT(TakesHandles)
public:
    static inline std::vector<Ref<Object>> taken;
    void OnDisable() override { taken.emplace_back(this); }
    void OnDestroy() override {
        taken.emplace_back(this);
        taken.emplace_back(gameObject());
        taken.emplace_back(transform());
        // A child already marked with the tree.
        if (transform()->childCount()) taken.emplace_back(transform()->GetChild(0)->gameObject());
    }
};

TEST(ObjectReuse, AHandleToADestroyedObjectNeverSeesTheOneMadeInItsPlace) {
    World world;
    auto* old = world.CreateGameObject("old");
    auto* oldComponent = old->AddComponent<Noting>();
    const Ref<GameObject> toObject(old);
    const Ref<Noting> toComponent(oldComponent);
    const Ref<Transform> toTransform(old->transform());
    const void* oldAddress = old;
    const auto oldId = old->GetInstanceID();
    world.Destroy(old);
    world.Step(kFrame);

    // Make objects until one takes the freed place (the pool hands it out again at once).
    GameObject* reused = nullptr;
    for (int i = 0; i < 64 && !reused; ++i) {
        auto* g = world.CreateGameObject("new" + std::to_string(i));
        g->AddComponent<Noting>();
        if (static_cast<const void*>(g) == oldAddress) reused = g;
    }
    ASSERT_NE(reused, nullptr) << "the freed object's memory was not reused, so this case tests nothing";
    EXPECT_TRUE(reused->IsAlive());
    EXPECT_GT(reused->GetInstanceID(), oldId) << "an id is never handed out twice";
    EXPECT_EQ(toObject.Get(), nullptr);
    EXPECT_EQ(toComponent.Get(), nullptr);
    EXPECT_EQ(toTransform.Get(), nullptr);
    EXPECT_TRUE(toObject.IsDangling());
    EXPECT_TRUE(toComponent.IsDangling());
    EXPECT_FALSE(toObject == Ref<GameObject>(reused));
    // A handle taken now sees the new object.
    EXPECT_EQ(Ref<GameObject>(reused).Get(), reused);
}

TEST(ObjectReuse, DestroyDuringUpdateSkipsTheDestroyedAndRunsTheRest) {
    g_calls.clear();
    World world;
    std::vector<GameObject*> row;
    auto* killer = world.CreateGameObject("killer")->AddComponent<Destroyer>();
    for (int i = 0; i < 6; ++i) {
        row.push_back(world.CreateGameObject("n" + std::to_string(i)));
        row.back()->AddComponent<Noting>();
    }
    world.Step(kFrame);
    g_calls.clear();
    // n1 and n4 at once (n4 runs after the killer in the same step, so it must not run);
    // n2 at the end of the frame (it still runs this frame).
    killer->now = {row[1], row[4]};
    killer->later = {row[2]};
    killer->makeOne = true;
    world.Step(kFrame);
    const std::vector<std::string> expected = {
        "n1.OnDisable", "n1.OnDestroy", "n4.OnDisable", "n4.OnDestroy",
        "replacement.Awake", "replacement.OnEnable",
        "n0.Update", "n2.Update", "n3.Update", "n5.Update",
        "n2.OnDisable", "n2.OnDestroy",
    };
    EXPECT_EQ(g_calls, expected);
    killer->now.clear();
    killer->later.clear();
    g_calls.clear();
    world.Step(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"replacement.Start", "n0.Update", "n3.Update", "n5.Update",
                                                 "replacement.Update"}));
    std::vector<std::string> roots;
    for (GameObject* g : world.RootObjects()) roots.push_back(g->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"killer", "n0", "n3", "n5", "replacement"}));
}

TEST(ObjectReuse, AParentDestroyedInTheFrameItsChildrenWereMadeTakesThemAll) {
    g_calls.clear();
    World world;
    auto* keep = world.CreateGameObject("keep");
    world.Step(kFrame);
    auto* parent = world.CreateGameObject("p");
    parent->AddComponent<Noting>();
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 5; ++i) {
        auto* child = world.CreateGameObject("c" + std::to_string(i), parent->transform());
        child->AddComponent<Noting>();
        auto* grandchild = world.CreateGameObject("g" + std::to_string(i), child->transform());
        grandchild->AddComponent<Noting>();
        made.emplace_back(child);
        made.emplace_back(grandchild);
    }
    world.Destroy(parent);
    g_calls.clear();
    world.Step(kFrame);
    for (auto& r : made) EXPECT_EQ(r.Get(), nullptr);
    // They started and ran their one frame, then went down in hierarchy order: every OnDisable,
    // then every OnDestroy.
    std::vector<std::string> order = {"p"};
    for (int i = 0; i < 5; ++i) {
        order.push_back("c" + std::to_string(i));
        order.push_back("g" + std::to_string(i));
    }
    std::vector<std::string> expected;
    for (auto& n : order) expected.push_back(n + ".Start");
    for (auto& n : order) expected.push_back(n + ".Update");
    for (auto& n : order) expected.push_back(n + ".OnDisable");
    for (auto& n : order) expected.push_back(n + ".OnDestroy");
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(world.ObjectCount(), 1);
    EXPECT_EQ(world.RootObjects(), (std::vector<GameObject*>{keep}));
    // The freed places serve the next batch, which runs in the order it was made.
    g_calls.clear();
    auto* again = world.CreateGameObject("again");
    for (int i = 0; i < 3; ++i) world.CreateGameObject("k" + std::to_string(i), again->transform())->AddComponent<Noting>();
    world.Step(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k0.Awake", "k0.OnEnable", "k1.Awake", "k1.OnEnable", "k2.Awake",
                                                 "k2.OnEnable", "k0.Start", "k1.Start", "k2.Start", "k0.Update",
                                                 "k1.Update", "k2.Update"}));
}

TEST(ObjectReuse, ManyComponentsAndChildrenKeepTheirOrderPastTheInlinePlaces) {
    for (int count : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(count);
        World world;
        auto* g = world.CreateGameObject("g");
        std::vector<Component*> comps = {g->transform()};
        std::vector<Transform*> kids;
        for (int i = 0; i < count; ++i) {
            comps.push_back(g->AddComponent<Noting>());
            kids.push_back(world.CreateGameObject("k" + std::to_string(i), g->transform())->transform());
        }
        ASSERT_EQ(g->components().size(), comps.size());
        for (size_t i = 0; i < comps.size(); ++i) EXPECT_EQ(g->components()[i].get(), comps[i]);
        EXPECT_EQ(std::vector<Transform*>(g->transform()->children()), kids);
        if (count < 3) continue;
        // Out of the middle, then moved about: the rest keep their order.
        world.DestroyImmediate(comps[2]);
        comps.erase(comps.begin() + 2);
        world.DestroyImmediate(kids[1]->gameObject());
        kids.erase(kids.begin() + 1);
        kids.back()->SetAsFirstSibling();
        kids.insert(kids.begin(), kids.back());
        kids.pop_back();
        ASSERT_EQ(g->components().size(), comps.size());
        for (size_t i = 0; i < comps.size(); ++i) EXPECT_EQ(g->components()[i].get(), comps[i]);
        EXPECT_EQ(std::vector<Transform*>(g->transform()->children()), kids);
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->GetSiblingIndex(), int(i));
    }
}

// The end-of-frame destruction list holds plain pointers: an object destroyed some other way
// while still listed must neither be read again nor take the object made in its place with it.
TEST(ObjectReuse, AnObjectDestroyedWhileListedNeverTakesTheOneMadeInItsPlace) {
    struct Case {
        const char* name;
        // Lists the victim and destroys it (or its object) before its entry is due; returns
        // the victim's memory.
        void* (*run)(World&, GameObject* parent, GameObject* victim);
        std::vector<std::string> destroyed;  // OnDestroy calls, in order, over the whole case
    };
    const std::vector<Case> cases = {
        {"destroyed at once", [](World& w, GameObject*, GameObject* v) -> void* {
             w.Destroy(v, 0.5f);
             w.DestroyImmediate(v);
             return v;
         }, {"v.OnDestroy"}},
        {"listed twice, the sooner wins", [](World& w, GameObject*, GameObject* v) -> void* {
             w.Destroy(v, 0.5f);
             w.Destroy(v);
             return v;
         }, {"v.OnDestroy"}},
        {"with its parent, later", [](World& w, GameObject* p, GameObject* v) -> void* {
             v->transform()->SetParent(p->transform());
             w.Destroy(v, 0.5f);
             w.Destroy(p);
             return v;
         }, {"p.OnDestroy", "v.OnDestroy"}},
        {"with its parent, the parent listed first", [](World& w, GameObject* p, GameObject* v) -> void* {
             v->transform()->SetParent(p->transform());
             w.Destroy(p);
             w.Destroy(v);
             return v;
         }, {"p.OnDestroy", "v.OnDestroy"}},
        {"a component with its object", [](World& w, GameObject*, GameObject* v) -> void* {
             auto* c = v->GetComponent<Noting>();
             w.Destroy(c, 0.5f);
             w.DestroyImmediate(v);
             return c;
         }, {"v.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        World world;
        auto* parent = world.CreateGameObject("p");
        parent->AddComponent<Noting>();
        auto* victim = world.CreateGameObject("v");
        victim->AddComponent<Noting>();
        world.Step(kFrame);
        void* place = c.run(world, parent, victim);
        // New objects, at once and after the frame's destruction, until one takes the victim's
        // place before its entry is looked at again.
        std::vector<Ref<GameObject>> made;
        bool reused = false;
        auto makeSome = [&] {
            for (int i = 0; i < 8; ++i) {
                auto* g = world.CreateGameObject("new");
                auto* n = g->AddComponent<Noting>();
                made.emplace_back(g);
                reused = reused || static_cast<void*>(g) == place || static_cast<void*>(n) == place;
            }
        };
        makeSome();
        world.Step(kFrame);
        makeSome();
        EXPECT_TRUE(reused) << "the victim's memory was not reused, so this case tests less";
        // Past the time the old entries were due.
        world.StepSeconds(1.f, kFrame);
        for (auto& r : made) EXPECT_NE(r.Get(), nullptr);
        std::vector<std::string> destroyed;
        for (auto& call : g_calls)
            if (call.ends_with(".OnDestroy")) destroyed.push_back(call);
        EXPECT_EQ(destroyed, c.destroyed);
    }
}

TEST(ObjectReuse, AWorldGoneWithObjectsStillListedLetsGoOfThem) {
    g_calls.clear();
    auto prefab = GameObject::CreateDormant("prefab");
    auto* dormant = prefab->AddComponent<Noting>();
    {
        World world;
        auto* a = world.CreateGameObject("a");
        a->AddComponent<Noting>();
        world.Destroy(a, 5.f);
        world.Destroy(a->transform(), 5.f);
        world.Destroy(dormant, 5.f);
        world.Step(kFrame);
    }
    // The dormant one is untouched by the world going, and can be listed and destroyed again.
    EXPECT_TRUE(dormant->IsAlive());
    World next;
    next.Destroy(dormant);
    next.Step(kFrame);
    EXPECT_EQ(prefab->GetComponent<Noting>(), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.OnDestroy"), 1);
}

TEST(ObjectReuse, AHandleTakenWhileBeingDestroyedReadsEmptyAfterwards) {
    TakesHandles::taken.clear();
    World world;
    auto* g = world.CreateGameObject("g");
    g->AddComponent<TakesHandles>();
    world.CreateGameObject("child", g->transform());
    world.Step(kFrame);
    world.Destroy(g);
    world.Step(kFrame);
    ASSERT_EQ(TakesHandles::taken.size(), 5u);
    for (auto& r : TakesHandles::taken) {
        EXPECT_EQ(r.Get(), nullptr);
        EXPECT_TRUE(r.IsDangling());
    }
    TakesHandles::taken.clear();
}

TEST(InlineVector, GrowsMovesAndErasesLikeAVector) {
    InlineVector<std::string, 2> v;
    std::vector<std::string> model;
    auto same = [&] {
        return std::vector<std::string>(v.begin(), v.end()) == model;
    };
    for (int i = 0; i < 8; ++i) {
        v.push_back("s" + std::to_string(i));
        model.push_back("s" + std::to_string(i));
    }
    EXPECT_TRUE(same());
    v.push_back(v.front());  // an element of its own, while it grows
    model.push_back(model.front());
    v.insert(v.begin() + 1, v.back());
    model.insert(model.begin() + 1, model.back());
    EXPECT_TRUE(same());
    EXPECT_EQ(erase(v, std::string("s0")), 3u);
    std::erase(model, std::string("s0"));
    EXPECT_TRUE(same());
    erase_if(v, [](const std::string& s) { return s == "s3" || s == "s6"; });
    std::erase_if(model, [](const std::string& s) { return s == "s3" || s == "s6"; });
    EXPECT_TRUE(same());
    InlineVector<std::string, 2> moved(std::move(v));
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(std::vector<std::string>(moved), model);
    InlineVector<std::string, 2> small;
    small.push_back("one");
    InlineVector<std::string, 2> fromInline(std::move(small));
    EXPECT_EQ(fromInline.size(), 1u);
    EXPECT_EQ(fromInline[0], "one");
    EXPECT_THROW(fromInline.at(1), std::out_of_range);
}

// Copies, moves and assignments between lists whose elements sit in the inline places and lists
// that outgrew them into a heap block (whose address then sits in those places).
TEST(InlineVector, CopiesMovesAndAssignmentsKeepTheElementsWhereverTheyLive) {
    auto make = [](int n, const char* tag) {
        InlineVector<std::string, 2> v;
        for (int i = 0; i < n; ++i) v.push_back(std::string(tag) + std::to_string(i));
        return v;
    };
    auto model = [](int n, const char* tag) {
        std::vector<std::string> m;
        for (int i = 0; i < n; ++i) m.push_back(std::string(tag) + std::to_string(i));
        return m;
    };
    for (int from : {0, 1, 2, 3, 9}) {
        for (int into : {0, 2, 5}) {
            SCOPED_TRACE("from " + std::to_string(from) + " into " + std::to_string(into));
            auto source = make(from, "a");
            auto target = make(into, "b");
            target = source;
            EXPECT_EQ(std::vector<std::string>(target), model(from, "a"));
            EXPECT_EQ(std::vector<std::string>(source), model(from, "a"));
            auto moved = make(into, "c");
            moved = std::move(source);
            EXPECT_EQ(std::vector<std::string>(moved), model(from, "a"));
            EXPECT_TRUE(source.empty());
            // The emptied list takes new elements again, past its places too.
            for (int i = 0; i < 4; ++i) source.push_back("d" + std::to_string(i));
            EXPECT_EQ(std::vector<std::string>(source), model(4, "d"));
            InlineVector<std::string, 2> copy(moved);
            copy.insert(copy.begin(), "first");
            while (copy.size() > 1) copy.pop_back();
            EXPECT_EQ(std::vector<std::string>(copy), std::vector<std::string>{"first"});
            EXPECT_EQ(std::vector<std::string>(moved), model(from, "a"));
        }
    }
}

}  // namespace
