#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

struct Listener : engine::Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    int heard = 0;
};

TEST(Event, OwnerBoundHandlerEndsWithItsObject) {
    engine::World world;
    engine::Event<int> e;
    auto* l = world.CreateGameObject("l")->AddComponent<Listener>();
    e.Subscribe(l, [l](int v) { l->heard += v; });
    e.Invoke(2);
    EXPECT_EQ(l->heard, 2);
    engine::Destroy(l->gameObject());
    world.Step(0.01f);
    EXPECT_EQ(e.Count(), 0);
    e.Invoke(5);  // must not touch the freed listener
}

TEST(Event, RaiseIsSafeWhileHandlersChange) {
    engine::Event<> e;
    std::vector<std::string> calls;
    engine::EventToken second = 0;
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(second);                               // removed during the raise: not called
        e.Subscribe([&] { calls.push_back("added"); });      // added during the raise: next time
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, CopiesStartEmptyAndTokensUnsubscribe) {
    engine::Event<> e;
    int n = 0;
    auto t = e.Subscribe([&] { ++n; });
    engine::Event<> copy = e;
    copy.Invoke();
    EXPECT_EQ(n, 0);
    e.Unsubscribe(t);
    e.Invoke();
    EXPECT_EQ(n, 0);
}

}  // namespace

// Many subscriptions in a row, with owners destroyed between them: the live handlers are all
// called once in the order they subscribed, the dead ones never.
TEST(EventSubscriptions, ManyInARowWithDeadOwnersCallOnlyTheLiveOnesInOrder) {
    engine::World world;
    engine::Event<> changed;
    std::vector<int> calls;
    std::vector<engine::GameObject*> owners;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(world.CreateGameObject("label"));
        changed.Subscribe(owners.back(), [&calls, i] { calls.push_back(i); });
        if (i % 3 == 0) world.DestroyImmediate(owners.back());
    }
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0) expected.push_back(i);
    changed.Invoke();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(changed.Count(), int(expected.size()));
}
