#include <gtest/gtest.h>

#include <functional>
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

}  // namespace
