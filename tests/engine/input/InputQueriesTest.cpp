/*
 * Steps a World with one component in it and checks that the static Input queries report each key
 * or pointer edge in a single Update. Device writes are made between steps; the next World::Step
 * turns them into that frame's state, and the component appends a line for each edge it sees.
 * Comparing the whole list at the end catches missed, repeated and misordered edges alike.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {
// What a game component sees of the plain queries in its Update.
class Watcher : public Behaviour {
    ENGINE_COMPONENT(Watcher)
public:
    std::vector<std::string> seen;
    void Update() override {
        if (Input::GetKeyDown(Key::Digit2)) seen.push_back("2 down");
        if (Input::GetKeyUp(Key::Digit2)) seen.push_back("2 up");
        if (Input::GetMouseButtonDown(0)) seen.push_back("pointer down");
        if (Input::GetMouseButtonUp(0)) seen.push_back("pointer up");
    }
};
}  // namespace

TEST(InputQueries, ComponentsSeeEachPressInExactlyOneFrame) {
    World world;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    auto& input = world.GetSystem<InputSystem>();
    world.Step(0.02f);

    input.keyboard().Press(Key::Digit2);
    world.Step(0.02f);
    EXPECT_TRUE(Input::GetKey(Key::Digit2));
    // The key stays held through this step, so a second "2 down" would break the final list.
    world.Step(0.02f);
    input.keyboard().Release(Key::Digit2);
    world.Step(0.02f);
    EXPECT_FALSE(Input::GetKey(Key::Digit2));

    input.touchscreen().Down(0, {300, 200});
    world.Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 200));
    EXPECT_EQ(Input::touchCount(), 1);
    // The move and the lift fall into one step: the pointer must still end at (320, 210), though
    // no finger is left.
    input.touchscreen().Move(0, {320, 210});
    input.touchscreen().Up(0);
    world.Step(0.02f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(320, 210));
    EXPECT_EQ(Input::touchCount(), 0);
    world.Step(0.02f);

    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"2 down", "2 up", "pointer down", "pointer up"}));
}
