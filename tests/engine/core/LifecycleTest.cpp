/*
 * Checks the order in which a World calls its components back, when destroyed objects go away, and
 * who hears a focus change. Most tests follow one pattern: components append tagged names to the
 * shared g_calls list, the test clears the list, does one thing such as a Step, SetActive or
 * SetFocus, and compares the list with the expected calls. The helper components besides Probe
 * change the world from inside a callback, so that a step or a focus delivery meets the change
 * halfway through. The list outlives each World, so a test clears it before the stretch it
 * measures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {
// Shared by the components and tests here. LifecycleTest clears it in SetUp; a test without that
// fixture has to clear it itself before it measures.
std::vector<std::string> g_calls;

// Logs each callback as the tag, a dot and the method's name. The tag is read when the callback
// runs, so a call made before the test sets the tag shows up under the default p.
class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe)
public:
    std::string tag = "p";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_calls.push_back(tag + (f ? ".Focus" : ".Blur")); }
};

// Adds a Probe to its own object from inside Update, while the step is still going on. The new
// Probe logs Awake and OnEnable as p, because they run inside AddComponent, and its later calls as
// late.
struct Spawner : engine::Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    bool done = false;
    void Update() override {
        // Without this guard each frame would add one more Probe.
        if (done) return;
        done = true;
        auto* p = gameObject()->AddComponent<Probe>();
        p->tag = "late";
    }
};

// Runs its action once, in its next Update.
struct Switch : engine::Behaviour {
    ENGINE_COMPONENT(Switch)
public:
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        // Taken out and emptied before the call, so the action runs once even if it leads back
        // here. A moved-from std::function is left in an unspecified state, hence the explicit
        // nullptr.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Each test gets a fresh fixture, and so a World of its own.
class LifecycleTest : public ::testing::Test {
protected:
    // Clearing at the start also drops calls logged while the previous test's World was torn down,
    // which happens after that test's body has ended.
    void SetUp() override { g_calls.clear(); }
    engine::World world;
    // The tag names only the GameObject, and only when one is made here. The returned Probe still
    // has the tag p, so callers set it themselves. With an object passed in, the Probe joins that
    // object and the tag goes unused.
    Probe* Make(const std::string& tag, engine::GameObject* on = nullptr) {
        if (!on) on = world.CreateGameObject(tag);
        auto* p = on->AddComponent<Probe>();
        (void)p;
        return p;
    }
};

TEST_F(LifecycleTest, FullOrderOverOneFrameAndDestruction) {
    auto* g = world.CreateGameObject("a");
    auto* p = g->AddComponent<Probe>();
    p->tag = "a";
    // Awake/OnEnable ran inside AddComponent with the default tag.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    // 0.02 seconds make one fixed step, so FixedUpdate appears once, after Start and before
    // Update.
    world.Step(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    engine::Destroy(g);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    // 0.01 seconds is less than a fixed step, so no FixedUpdate is expected. The object is already
    // due for destruction but still gets its Update and LateUpdate before OnDisable and OnDestroy.
    world.Step(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* g = world.CreateGameObject("a");
    // Switched off before the component is added, so AddComponent must not wake it and the step
    // must not start it.
    g->SetActive(false);
    g->AddComponent<Probe>();
    world.Step(0.01f);
    EXPECT_TRUE(g_calls.empty());
    g->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Awake belongs to the first activation alone; going off and on again adds just OnDisable and
    // OnEnable.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledBehavioursSkipUpdate) {
    auto* parent = world.CreateGameObject("parent");
    auto* child = world.CreateGameObject("child", parent->transform());
    auto* p = child->AddComponent<Probe>();
    p->tag = "c";
    world.Step(0.01f);
    g_calls.clear();
    // The child's own flag stays on while its effective state goes off, which is where activeSelf
    // and activeInHierarchy differ.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    // Now the object is active and only the component is off. The clear below drops what these two
    // switches logged, so anything left in the list would come from the step.
    p->SetEnabled(false);
    g_calls.clear();
    world.Step(0.01f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestructionNotBefore) {
    auto* g = world.CreateGameObject("a");
    auto* p = g->AddComponent<Probe>();
    // After the step g and p point at destroyed objects, so from then on the test asks only the
    // handles.
    engine::Ref<Probe> ref(p);
    engine::Ref<engine::GameObject> objRef(g);
    engine::Destroy(g);
    EXPECT_TRUE(ref);
    world.Step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto* g = world.CreateGameObject("a");
    auto* p = g->AddComponent<Probe>();
    // Takes the component alone: after the step its object no longer finds it but is itself still
    // alive.
    engine::Destroy(p);
    world.Step(0.01f);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(g));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto* g = world.CreateGameObject("a");
    engine::Ref<engine::GameObject> ref(g);
    engine::Destroy(g, 0.5f);
    // Four frames reach 0.4 seconds, short of the 0.5 delay, and two more reach 0.6. Checking on
    // either side of 0.5 keeps rounding in the summed frame times from deciding the result.
    world.StepFrames(4, 0.1f);
    EXPECT_TRUE(ref);
    world.StepFrames(2, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto* g = world.CreateGameObject("a");
    g->AddComponent<Spawner>();
    // The Probe made in this frame's Update gets Awake and OnEnable at once, but no Start, Update
    // or LateUpdate until the next step, where Start comes first and under the new tag.
    world.Step(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    world.Step(0.01f);
    EXPECT_EQ(g_calls.front(), "late.Start");
}

// Components switched, destroyed or switched back during a step: the step reaches those after
// the one running that are on when it gets there, in the order they joined the world, and each
// component at most once.
TEST(LifecycleSteps, SwitchingDuringAStepKeepsTheOrderAndRunsEachOnce) {
    struct Case {
        const char* what;
        // Compared with each probe's tag; a value that matches none leaves them all on.
        const char* offBefore;  // switched off after starting, before the frame
        // Called from the Switch's Update, when a has had its own and c and d have not. The vector
        // holds a, c and d at 0, 1 and 2.
        std::function<void(engine::World&, std::vector<Probe*>&)> during;
        // frame lists the Update and LateUpdate calls of the step in which the action runs, next
        // only the Update calls of the step after it.
        std::vector<std::string> frame, next;
    };
    using P = std::vector<Probe*>;
    const Case cases[] = {
        {"a later one switched off", "", [](engine::World&, P& p) { p[1]->SetEnabled(false); },
         {"a.Update", "d.Update", "a.LateUpdate", "d.LateUpdate"}, {"a.Update", "d.Update"}},
        {"a later one switched back on", "c", [](engine::World&, P& p) { p[1]->SetEnabled(true); },
         {"a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"},
         {"a.Update", "c.Update", "d.Update"}},
        {"an earlier one switched off and on", "",
         [](engine::World&, P& p) {
             // a has had its Update by now. Going off and on must not give it a second one, yet it
             // still gets its LateUpdate and keeps first place in the next frame.
             p[0]->SetEnabled(false);
             p[0]->SetEnabled(true);
         },
         {"a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"},
         {"a.Update", "c.Update", "d.Update"}},
        {"an earlier one switched back on", "a", [](engine::World&, P& p) { p[0]->SetEnabled(true); },
         {"c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"},
         {"a.Update", "c.Update", "d.Update"}},
        {"a later one switched off and on", "",
         [](engine::World&, P& p) {
             // c must keep its place in the order: if switching on put it at the end, the frame
             // would read a, d, c.
             p[1]->SetEnabled(false);
             p[1]->SetEnabled(true);
         },
         {"a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"},
         {"a.Update", "c.Update", "d.Update"}},
        {"a later one destroyed at once", "", [](engine::World& w, P& p) { w.DestroyImmediate(p[1]); },
         {"a.Update", "d.Update", "a.LateUpdate", "d.LateUpdate"}, {"a.Update", "d.Update"}},
        {"a later one's object switched off", "",
         [](engine::World&, P& p) { p[1]->gameObject()->SetActive(false); },
         {"a.Update", "d.Update", "a.LateUpdate", "d.LateUpdate"}, {"a.Update", "d.Update"}},
        {"the earliest destroyed and a later one switched back on", "d",
         [](engine::World& w, P& p) {
             // Removes an entry the step has already passed. If the rest moved up under the
             // running step, c could be skipped; the expected frame has both c and d, which is
             // switched on before its turn. The only trace of a is the Update it had already run.
             w.DestroyImmediate(p[0]->gameObject());
             p[2]->SetEnabled(true);
         },
         {"a.Update", "c.Update", "d.Update", "c.LateUpdate", "d.LateUpdate"}, {"c.Update", "d.Update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        std::vector<Probe*> probes;
        auto probe = [&](const char* tag) {
            auto* p = world.CreateGameObject(tag)->AddComponent<Probe>();
            p->tag = tag;
            probes.push_back(p);
        };
        probe("a");
        // Made between a and c, so that a is earlier and c and d are later than the component
        // running the action.
        auto* sw = world.CreateGameObject("switch")->AddComponent<Switch>();
        probe("c");
        probe("d");
        // Everything starts here while the Switch is still empty, so the action waits for the
        // second step.
        world.Step(0.01f);
        for (Probe* p : probes)
            if (p->tag == c.offBefore) p->SetEnabled(false);
        // Capturing by reference works because the action runs in the next step, within this same
        // iteration.
        sw->action = [&] { c.during(world, probes); };
        // Returns the update calls logged since the last clear and empties the list, so its second
        // use sees just the second frame. Calls such as OnDisable that the action causes are left
        // out. The leading dot in the match keeps FixedUpdate out too.
        auto steps = [] {
            std::vector<std::string> kept;
            for (const auto& call : g_calls)
                if (call.ends_with(".Update") || call.ends_with(".LateUpdate")) kept.push_back(call);
            g_calls.clear();
            return kept;
        };
        g_calls.clear();
        world.Step(0.01f);
        EXPECT_EQ(steps(), c.frame);
        world.Step(0.01f);
        std::vector<std::string> next;
        for (const auto& call : steps())
            if (call.ends_with(".Update")) next.push_back(call);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(LifecycleTest, FocusReachesActiveComponentsOnly) {
    auto* a = Make("a");
    a->tag = "a";
    auto* b = Make("b");
    b->tag = "b";
    // This logs an OnDisable, which the clear drops; only a is left to hear the change.
    b->gameObject()->SetActive(false);
    g_calls.clear();
    world.SetFocus(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Blur"}));
}

// A focus call may destroy, at once, components and whole roots the delivery has yet to reach:
// those are passed (their memory may already hold something else), everything else still hears.
struct FocusDestroyer : engine::Behaviour {
    ENGINE_COMPONENT(FocusDestroyer)
public:
    std::vector<engine::Object*> victims;
    void OnApplicationFocus(bool) override {
        // Logs Blur whatever the argument, so the later SetFocus(true) shows up as destroyer.Blur
        // too.
        g_calls.push_back("destroyer.Blur");
        for (engine::Object* v : victims) engine::DestroyImmediate(v);
        // The pointers dangle once their objects are destroyed, and the next focus call would
        // otherwise destroy them again.
        victims.clear();
    }
};

TEST_F(LifecycleTest, FocusPassesWhatAnEarlierCallDestroyedAtOnce) {
    engine::GameObject* first = world.CreateGameObject("first");
    auto* destroyer = first->AddComponent<FocusDestroyer>();
    auto* sibling = Make("sibling", first);
    sibling->tag = "sibling";
    auto* kept = Make("kept", first);
    kept->tag = "kept";
    engine::GameObject* child = world.CreateGameObject("child", first->transform());
    Make("child", child)->tag = "child";
    auto* doomedRoot = Make("doomedRoot");
    doomedRoot->tag = "doomedRoot";
    auto* last = Make("last");
    last->tag = "last";
    // One victim of each kind: a component on the same object, a child object and a whole later
    // root. kept comes after the first and last after the third, so they show that the delivery
    // carries on.
    destroyer->victims = {sibling, child, doomedRoot->gameObject()};
    g_calls.clear();
    world.SetFocus(false);
    // The teardown calls sit between destroyer.Blur and kept.Blur because DestroyImmediate runs
    // inside the focus call. No victim has a Blur.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroyer.Blur", "sibling.OnDisable", "sibling.OnDestroy",
                                                 "child.OnDisable", "child.OnDestroy", "doomedRoot.OnDisable",
                                                 "doomedRoot.OnDestroy", "kept.Blur", "last.Blur"}));
    g_calls.clear();
    world.SetFocus(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroyer.Blur", "kept.Focus", "last.Focus"}));
}

// Runs its action in its first focus call.
struct FocusAction : engine::Behaviour {
    ENGINE_COMPONENT(FocusAction)
public:
    std::function<void()> action;
    void OnApplicationFocus(bool) override {
        g_calls.push_back("action.Blur");
        if (!action) return;
        // Emptied before the call, as in Switch, so the second SetFocus finds nothing to run.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Listeners hear in the order of a walk of each root's tree, whatever order they were made in;
// each root's are listed when its turn comes, so one made by an earlier call under a later root
// hears and one moved from a later root into an earlier one does not.
TEST_F(LifecycleTest, FocusFollowsTheTreesAsEachRootsTurnComes) {
    using engine::GameObject;
    GameObject* first = world.CreateGameObject("first");
    GameObject* second = world.CreateGameObject("second");
    GameObject* x = world.CreateGameObject("x", second->transform());
    GameObject* y = world.CreateGameObject("y", second->transform());
    GameObject* off = world.CreateGameObject("off", second->transform());
    GameObject* moved = world.CreateGameObject("moved", second->transform());
    // The components are added in an order unlike the tree's, y first and second well after it, so
    // delivery in creation order would fail. An object's own components come before its
    // children's: x, x.second, then x1.
    Make("y", y)->tag = "y";
    Make("x1", world.CreateGameObject("x1", x->transform()))->tag = "x1";
    Make("x", x)->tag = "x";
    Make("x.second", x)->tag = "x.second";
    Make("second", second)->tag = "second";
    Make("hidden", world.CreateGameObject("hidden", off->transform()))->tag = "hidden";
    // hidden, below it, must stay silent in both deliveries.
    off->SetActive(false);
    Make("moved", moved)->tag = "moved";
    // Runs during first's turn, when first's listeners are already listed and second's are not. So
    // new, added under second, hears this time, while moved, now under first, misses this delivery
    // and hears the next one right after action.
    first->AddComponent<FocusAction>()->action = [&] {
        Make("new", world.CreateGameObject("new", second->transform()))->tag = "new";
        moved->transform()->SetParent(first->transform(), false);
    };
    world.Step(0.f);
    g_calls.clear();
    world.SetFocus(false);
    // Making new logs its Awake and OnEnable in the middle of the delivery, so only the Blur calls
    // are compared. The second delivery changes nothing and is compared whole.
    std::vector<std::string> heard;
    for (const auto& call : g_calls)
        if (call.ends_with(".Blur")) heard.push_back(call);
    EXPECT_EQ(heard, (std::vector<std::string>{"action.Blur", "second.Blur", "x.Blur", "x.second.Blur", "x1.Blur",
                                               "y.Blur", "new.Blur"}));
    g_calls.clear();
    world.SetFocus(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"action.Blur", "moved.Focus", "second.Focus", "x.Focus",
                                                 "x.second.Focus", "x1.Focus", "y.Focus", "new.Focus"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    auto* p = Make("a");
    p->tag = "a";
    // Gets Start out of the way without adding time towards a fixed step.
    world.Step(0.f);
    g_calls.clear();
    engine::Time::timeScale = 2.f;
    world.Step(0.02f);  // 0.04 scaled seconds: two fixed steps
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 2);
    g_calls.clear();
    // With time stopped no fixed step comes due and deltaTime is 0, while unscaledDeltaTime still
    // reports the 0.02 passed in.
    engine::Time::timeScale = 0.f;
    world.Step(0.02f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.f);
}

}  // namespace

// While activation is suspended nothing wakes; on resuming, what was added, switched on or
// given components meanwhile wakes in hierarchy order (roots in their order, each tree from the
// top), what was destroyed meanwhile does not, and the objects already awake are left alone.
TEST_F(LifecycleTest, ResumingWakesWhatChangedMeanwhileInHierarchyOrder) {
    // The tag is set after AddComponent returns. While activation is suspended, or the object is
    // off, Awake has not run by then, so the expected calls carry the real tags instead of p.
    auto probe = [](const char* tag, engine::GameObject* on) { on->AddComponent<Probe>()->tag = tag; };
    engine::GameObject* early = world.CreateGameObject("early");
    probe("early", early);
    engine::GameObject* shelf = world.CreateGameObject("shelf");
    engine::GameObject* hidden = world.CreateGameObject("hidden", shelf->transform());
    hidden->SetActive(false);
    probe("hidden", hidden);
    world.Step(1.f / 60.f);
    g_calls.clear();

    world.SuspendActivation();
    engine::GameObject* box = world.CreateGameObject("box");
    probe("box", box);
    engine::GameObject* gone = world.CreateGameObject("gone");
    probe("gone", gone);
    probe("label", world.CreateGameObject("label", box->transform()));
    // Destroyed before it ever woke, so gone must not appear in the list at all, not even with an
    // OnDisable or OnDestroy.
    world.DestroyImmediate(gone);
    hidden->SetActive(true);  // under a root that comes before the new ones
    probe("shelf", shelf);      // its own component comes before its child's
    world.SuspendActivation();  // nested: only the outer resume wakes
    probe("nested", world.CreateGameObject("nested"));
    // Undoes the inner suspend only; the list must stay empty until the second call.
    world.ResumeActivation();
    EXPECT_TRUE(g_calls.empty());
    world.ResumeActivation();
    // early is absent because it was awake before. shelf leads although its Probe was added after
    // those of box and label, because its root was made first.
    const std::vector<std::string> expected = {"shelf.Awake", "shelf.OnEnable", "hidden.Awake", "hidden.OnEnable",
                                               "box.Awake",   "box.OnEnable",   "label.Awake",  "label.OnEnable",
                                               "nested.Awake", "nested.OnEnable"};
    EXPECT_EQ(g_calls, expected);
}

// Objects noted deep inside an awake tree wake in hierarchy order whatever order they were
// noted in; one under another noted object wakes once, with it; the awake objects on the way
// down, beside them or under a switched-off branch are left alone.
TEST_F(LifecycleTest, ResumingWakesNotedObjectsDeepInAnAwakeTreeInHierarchyOrder) {
    auto probe = [](const char* tag, engine::GameObject* on) { on->AddComponent<Probe>()->tag = tag; };
    engine::GameObject* store = world.CreateGameObject("store");
    probe("store", store);
    engine::GameObject* aisleA = world.CreateGameObject("aisleA", store->transform());
    probe("aisleA", aisleA);
    engine::GameObject* aisleB = world.CreateGameObject("aisleB", store->transform());
    probe("aisleB", aisleB);
    engine::GameObject* shelfB = world.CreateGameObject("shelfB", aisleB->transform());
    probe("shelfB", shelfB);
    engine::GameObject* closed = world.CreateGameObject("closed", store->transform());
    closed->SetActive(false);
    world.Step(1.f / 60.f);
    g_calls.clear();

    world.SuspendActivation();
    // Noted first, yet expected last: aisleB, which it sits under, comes after aisleA among the
    // store's children.
    engine::GameObject* deepB = world.CreateGameObject("deepB", shelfB->transform());
    probe("deepB", deepB);
    engine::GameObject* newA = world.CreateGameObject("newA", aisleA->transform());
    probe("newA", newA);
    probe("underNewA", world.CreateGameObject("underNewA", newA->transform()));
    // Its parent is off, so resuming must leave it asleep. It must not be forgotten either:
    // switching closed on at the end wakes it at once.
    probe("inClosed", world.CreateGameObject("inClosed", closed->transform()));
    probe("aisleA2", aisleA);  // a second component on an awake object
    world.ResumeActivation();
    const std::vector<std::string> expected = {"aisleA2.Awake",   "aisleA2.OnEnable",   "newA.Awake", "newA.OnEnable",
                                               "underNewA.Awake", "underNewA.OnEnable", "deepB.Awake", "deepB.OnEnable"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    closed->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inClosed.Awake", "inClosed.OnEnable"}));
}

// A copy made while the world is full wakes only itself, in its own hierarchy order.
TEST_F(LifecycleTest, InstantiateWakesTheCopyOnly) {
    auto probe = [](const char* tag, engine::GameObject* on) { on->AddComponent<Probe>()->tag = tag; };
    engine::GameObject* original = world.CreateGameObject("crate");
    probe("crate", original);
    probe("lid", world.CreateGameObject("lid", original->transform()));
    world.Step(1.f / 60.f);
    g_calls.clear();
    // The copy's calls carry crate and lid where a fresh Probe would log p, so the tags have to be
    // copied before Awake runs. The originals are awake already and must add nothing.
    engine::GameObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->childCount(), 1);
    const std::vector<std::string> expected = {"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"};
    EXPECT_EQ(g_calls, expected);
}
