#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Quiet : Behaviour {
    ENGINE_COMPONENT(Quiet)
};
struct Ticking : Behaviour {
    ENGINE_COMPONENT(Ticking)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// An intermediate base without the macro that overrides the late step privately.
class LateBase : public Behaviour {
    void LateUpdate() override {}
};
struct LateChild : LateBase {
    ENGINE_COMPONENT(LateChild)
public:
    void FixedUpdate() override {}
};

TEST(UpdateSteps, EachTypeIsCalledOnlyForTheStepsItOverrides) {
    struct Case {
        unsigned char steps;
        unsigned char expected;
    };
    const Case cases[] = {
        {Quiet().UpdateSteps(), 0},
        {Ticking().UpdateSteps(), Component::kUpdateStep},
        {LateChild().UpdateSteps(), Component::kLateUpdateStep | Component::kFixedUpdateStep},
        {Transform().UpdateSteps(), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].steps, cases[i].expected) << i;

    World world;
    auto* ticking = world.CreateGameObject("a")->AddComponent<Ticking>();
    world.CreateGameObject("b")->AddComponent<Quiet>();
    world.StepFrames(3, 1.f / 60.f);
    EXPECT_EQ(ticking->updates, 3);
}

// Contact callbacks the same way: a type is told only about the contacts it has callbacks for.
struct EntersOnly : Behaviour {
    ENGINE_COMPONENT(EntersOnly)
public:
    void OnTriggerEnter(Collider*) override {}
    void OnCollisionEnter(const Collision&) override {}
};
class ExitBase : public Behaviour {
    void OnTriggerExit(Collider*) override {}
};
struct ExitChild : ExitBase {
    ENGINE_COMPONENT(ExitChild)
public:
    void OnCollisionExit(const Collision&) override {}
};

TEST(ContactHandlers, EachTypeListensOnlyForTheCallbacksItOverrides) {
    struct Case {
        unsigned char handlers;
        unsigned char expected;
    };
    const Case cases[] = {
        {Quiet().ContactHandlers(), 0},
        {Ticking().ContactHandlers(), 0},
        {EntersOnly().ContactHandlers(), Component::kTriggerEnter | Component::kCollisionEnter},
        {ExitChild().ContactHandlers(), Component::kTriggerExit | Component::kCollisionExit},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].handlers, cases[i].expected) << i;
}

// The lifecycle calls the same way: the world skips only the calls a type does not override,
// whichever way it joined the world, and the ones it has come in their usual order.
std::vector<std::string> g_hookCalls;
// An intermediate base without the macro that overrides two calls privately.
class QuietEndBase : public Behaviour {
    void OnDisable() override { g_hookCalls.push_back("OnDisable"); }
    void OnDestroy() override { g_hookCalls.push_back("OnDestroy"); }
};
struct StartsAndEnds : QuietEndBase {
    ENGINE_COMPONENT(StartsAndEnds)
public:
    void Start() override { g_hookCalls.push_back("Start"); }
};
struct WakesOnly : Behaviour {
    ENGINE_COMPONENT(WakesOnly)
public:
    void Awake() override { g_hookCalls.push_back("Awake"); }
    void OnEnable() override { g_hookCalls.push_back("OnEnable"); }
};

TEST(LifecycleHooks, EachTypeIsCalledOnlyForTheCallsItOverrides) {
    struct Case {
        unsigned char hooks;
        unsigned char expected;
    };
    const Case cases[] = {
        {Quiet().LifecycleHooks(), 0},
        {Transform().LifecycleHooks(), 0},
        {StartsAndEnds().LifecycleHooks(),
         Component::kStartHook | Component::kOnDisableHook | Component::kOnDestroyHook},
        {WakesOnly().LifecycleHooks(), Component::kAwakeHook | Component::kOnEnableHook},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].hooks, cases[i].expected) << i;

    // Added by type, and handed over as a plain component (its type known only at run time).
    const std::vector<std::string> expected = {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"};
    struct Way {
        const char* name;
        std::function<void(GameObject*)> add;
    };
    const Way ways[] = {
        {"by type",
         [](GameObject* g) {
             g->AddComponent<WakesOnly>();
             g->AddComponent<StartsAndEnds>();
         }},
        {"handed over",
         [](GameObject* g) {
             g->AttachComponent(std::make_unique<WakesOnly>());
             g->AttachComponent(std::make_unique<StartsAndEnds>());
         }},
    };
    for (const Way& way : ways) {
        g_hookCalls.clear();
        World world;
        GameObject* g = world.CreateGameObject("hooks");
        way.add(g);
        world.Step(1.f / 60.f);
        world.Destroy(g);
        world.Step(1.f / 60.f);
        EXPECT_EQ(g_hookCalls, expected) << way.name;
    }
}

// Components with neither a Start nor an update step (transforms, Quiet, WakesOnly) count as
// started once enabled and are not scanned for starts; they are still counted, woken and
// switched like the others, whichever way they come and go.
TEST(NothingToStart, SuchComponentsAreCountedWokenAndSwitchedLikeTheOthers) {
    World world;
    g_hookCalls.clear();
    GameObject* a = world.CreateGameObject("a");
    Quiet* quiet = a->AddComponent<Quiet>();
    GameObject* off = world.CreateGameObject("off");
    off->SetActive(false);
    off->AddComponent<WakesOnly>();
    GameObject* later = nullptr;
    struct Case {
        const char* what;
        std::function<void()> act;
        int components;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"made", [] {}, 4, {}},
        {"a ticking one beside", [&] { a->AddComponent<Ticking>(); }, 5, {}},
        {"switched on", [&] { off->SetActive(true); }, 5, {"Awake", "OnEnable"}},
        {"switched off and on again", [&] { off->SetActive(false); off->SetActive(true); }, 5, {"OnEnable"}},
        {"made while waking waits",
         [&] {
             world.SuspendActivation();
             later = world.CreateGameObject("later", a->transform());
             later->AddComponent<WakesOnly>();
         },
         7, {}},
        {"woken", [&] { world.ResumeActivation(); }, 7, {"Awake", "OnEnable"}},
        {"one destroyed alone", [&] { world.DestroyImmediate(quiet); }, 6, {}},
        {"a tree at the end of the frame", [&] { world.Destroy(later); }, 6, {}},
        {"the frame", [&] { world.Step(1.f / 60.f); }, 4, {}},
        {"a tree at once", [&] { world.DestroyImmediate(off); }, 2, {}},
    };
    for (const Case& c : cases) {
        g_hookCalls.clear();
        c.act();
        EXPECT_EQ(world.ComponentCount(), c.components) << c.what;
        EXPECT_EQ(g_hookCalls, c.calls) << c.what;
    }
    EXPECT_TRUE(a->transform()->HasStarted());
    world.Step(1.f / 60.f);
    EXPECT_EQ(a->GetComponent<Ticking>()->updates, 2);
}

// Focus changes the same way: only types with OnApplicationFocus (their own or a base's, even a
// private one) are called, in hierarchy order, and a switched-off one is passed.
class FocusBase : public Behaviour {
    void OnApplicationFocus(bool focus) override { heard.push_back(focus); }

public:
    std::vector<bool> heard;
};
struct FocusChild : FocusBase {
    ENGINE_COMPONENT(FocusChild)
};

TEST(FocusHandlers, OnlyTypesWithTheCallAreCalled) {
    struct Case {
        bool handles;
        bool expected;
    };
    const Case cases[] = {
        {(Quiet().LifecycleHooks() & Component::kFocusHook) != 0, false},
        {(Ticking().LifecycleHooks() & Component::kFocusHook) != 0, false},
        {(Transform().LifecycleHooks() & Component::kFocusHook) != 0, false},
        {(FocusChild().LifecycleHooks() & Component::kFocusHook) != 0, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].handles, cases[i].expected) << i;

    World world;
    GameObject* root = world.CreateGameObject("root");
    auto* first = root->AddComponent<FocusChild>();
    root->AddComponent<Quiet>();
    auto* below = world.CreateGameObject("below", root->transform())->AddComponent<FocusChild>();
    auto* off = world.CreateGameObject("off")->AddComponent<FocusChild>();
    off->SetEnabled(false);
    world.SetFocus(false);
    world.SetFocus(true);
    EXPECT_EQ(first->heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(below->heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(off->heard.empty());
}

// Lookups through the hierarchy may be kept until this count moves: every change that can
// change their answer moves it.
TEST(HierarchyChanges, EveryChangeALookupDependsOnIsCounted) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child");
    Component* quiet = nullptr;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"parented", [&] { child->transform()->SetParent(parent->transform()); }},
        {"component added", [&] { quiet = parent->AddComponent<Quiet>(); }},
        {"parent switched off", [&] { parent->SetActive(false); }},
        {"parent switched on", [&] { parent->SetActive(true); }},
        {"component destroyed", [&] { world.DestroyImmediate(quiet); }},
        {"child destroyed", [&] { world.DestroyImmediate(child); }},
    };
    for (const auto& c : cases) {
        const auto before = GameObject::HierarchyChanges();
        c.act();
        EXPECT_NE(GameObject::HierarchyChanges(), before) << c.what;
    }
    const auto before = GameObject::HierarchyChanges();
    parent->transform()->SetPosition({1, 2, 3});
    parent->SetName("moved");
    world.StepFrames(2, 1.f / 60.f);
    EXPECT_EQ(GameObject::HierarchyChanges(), before) << "moving or renaming changes no lookup";
}

TEST(Destruction, ManyRootsDestroyedOneByOneKeepTheOthersInOrder) {
    World world;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 200; ++i) {
        auto* g = world.CreateGameObject("r" + std::to_string(i));
        world.CreateGameObject("child", g->transform());
        g->AddComponent<Ticking>();
        roots.push_back(g);
    }
    ASSERT_EQ(world.ObjectCount(), 400);
    // Every third root at the end of the frame, every fifth at once.
    for (int i = 0; i < 200; ++i) {
        if (i % 3 == 0) world.Destroy(roots[size_t(i)]);
        else if (i % 5 == 0) world.DestroyImmediate(roots[size_t(i)]);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i)
        if (i % 3 != 0 && i % 5 != 0) expected.push_back("r" + std::to_string(i));
    EXPECT_EQ(world.Find("r5"), nullptr);
    EXPECT_NE(world.Find("r3"), nullptr);  // still there until the frame ends
    world.Step(1.f / 60.f);
    std::vector<std::string> names;
    for (GameObject* g : world.RootObjects()) names.push_back(g->name());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(world.ObjectCount(), int(expected.size()) * 2);
    EXPECT_EQ(world.ComponentCount(), int(expected.size()) * 3);
    // The survivors still run, and a new object goes after them.
    auto* last = world.CreateGameObject("new");
    EXPECT_EQ(world.RootObjects().back(), last);
    EXPECT_EQ(last->transform()->GetSiblingIndex(), int(expected.size()));
    world.Step(1.f / 60.f);
    EXPECT_EQ(world.Find("r1")->GetComponent<Ticking>()->updates, 2);
}

TEST(Destruction, ARootParentedAndUnparentedGoesToTheEnd) {
    World world;
    auto* a = world.CreateGameObject("a");
    auto* b = world.CreateGameObject("b");
    auto* c = world.CreateGameObject("c");
    a->transform()->SetParent(b->transform());
    ASSERT_EQ(world.RootObjects(), (std::vector<GameObject*>{b, c}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(world.RootObjects(), (std::vector<GameObject*>{b, c, a}));
    world.DestroyImmediate(b);
    EXPECT_EQ(world.RootObjects(), (std::vector<GameObject*>{c, a}));
}

// The world's lists (objects, roots, components and the update steps) leave holes when things
// go and close them up at the end of the frame, numbering again only what stood behind the first
// hole; each component remembers its place in its step list. Many random rounds of making,
// switching and destroying must leave every list as a plain model in creation order has it.
struct Recorder : Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    int id = 0;
    int starts = 0;
    std::vector<int>* log = nullptr;
    void Start() override { ++starts; }
    void Update() override { log->push_back(id); }
};

TEST(Destruction, RandomMakingSwitchingAndDestroyingKeepsEveryListInCreationOrder) {
    World world;
    std::mt19937 rng(11);
    struct Made {
        int id;
        GameObject* root;
        Recorder* recorder;
        bool alive, enabled;
    };
    std::vector<Made> made;
    std::vector<int> log;
    int nextId = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Make a few, sometimes many (each a root with a child and a recorder).
        const int count = round % 50 == 0 ? 120 : int(rng() % 6);
        for (int i = 0; i < count; ++i) {
            auto* g = world.CreateGameObject("m" + std::to_string(nextId));
            world.CreateGameObject("child", g->transform());
            auto* r = g->AddComponent<Recorder>();
            r->id = nextId;
            r->log = &log;
            made.push_back({nextId++, g, r, true, true});
        }
        std::vector<int> endOfFrame;
        for (auto& m : made) {
            if (!m.alive) continue;
            switch (rng() % 16) {
            case 0:
                m.enabled = !m.enabled;
                m.recorder->SetEnabled(m.enabled);
                break;
            case 1:
                world.DestroyImmediate(m.root);
                m.alive = false;
                break;
            case 2:
            case 3:
                world.Destroy(m.root);
                endOfFrame.push_back(m.id);
                break;
            default:
                break;
            }
        }
        std::vector<int> expected;
        for (const auto& m : made)
            if (m.alive && m.enabled) expected.push_back(m.id);
        log.clear();
        world.Step(1.f / 60.f);
        ASSERT_EQ(log, expected);
        for (auto& m : made)
            if (std::find(endOfFrame.begin(), endOfFrame.end(), m.id) != endOfFrame.end()) m.alive = false;
        std::vector<GameObject*> roots;
        for (const auto& m : made)
            if (m.alive) roots.push_back(m.root);
        ASSERT_EQ(world.RootObjects(), roots);
        for (size_t i = 0; i < roots.size(); i += 7) {
            ASSERT_EQ(roots[i]->transform()->GetSiblingIndex(), int(i));
        }
        ASSERT_EQ(world.ObjectCount(), int(roots.size()) * 2);
        ASSERT_EQ(world.ComponentCount(), int(roots.size()) * 3);
        for (const auto& m : made) {
            if (m.alive && m.enabled) {
                ASSERT_EQ(m.recorder->starts, 1);
            }
        }
    }
}

}  // namespace
