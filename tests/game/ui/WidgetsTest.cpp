/*
 * Tests two widgets through simulated touches and stepped time: a button that shrinks while
 * pressed and clicks when its release animation ends, and an object that pulses between two
 * scales. Frames have to be stepped between an action and its check, because the scale and the
 * delayed click change over time. The button tests count clicks through a listener, so a lost
 * click and a doubled one both show.
 */
#include <gtest/gtest.h>

#include "UiHubFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/AnimatedButton.h"
#include "game/ui/ScaledObject.h"

namespace {

struct AnimatedButtonTest : UiHubFixture {
    engine::GameObject* go = nullptr;
    AnimatedButton* button = nullptr;
    int clicks = 0;

    AnimatedButtonTest() {
        go = Element("Button", {0, 0}, {200, 80});
        button = go->AddComponent<AnimatedButton>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    glm::vec2 Centre() { return PointerDriver::PointIn(go); }
    float Scale() { return go->transform()->localScale().x; }
};

}  // namespace

TEST_F(AnimatedButtonTest, ATapClicksOnceWhenTheReleaseAnimationEnds) {
    pointer.Down(Centre());
    StepSeconds(0.1f);
    // After 0.1 seconds of holding, the button has settled at three quarters of its size.
    EXPECT_NEAR(Scale(), 0.75f, 1e-4f);
    pointer.Up(Centre());
    EXPECT_EQ(clicks, 0) << "the click waits for the punch";
    EXPECT_TRUE(button->_wasClicked);
    StepSeconds(0.2f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->_wasClicked);
    EXPECT_NEAR(Scale(), 1.f, 1e-4f);
}

TEST_F(AnimatedButtonTest, ASecondPressDuringTheAnimationIsIgnored) {
    pointer.Tap(Centre());
    // No time is stepped between the taps, so this press meets the release animation and must not
    // add a second click or queue one for later.
    pointer.Tap(Centre());  // still animating the first release
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
    pointer.Tap(Centre());
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(AnimatedButtonTest, HandleClickFiresTheClickForSceneBindings) {
    button->HandleClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, TurnedOffBetweenPressAndReleaseItRecoversAndTheNextTapClicks) {
    pointer.Down(Centre());
    StepSeconds(0.1f);
    // The press has already squeezed the button here. The release must still bring the scale back
    // to 1, although it may no longer click.
    button->SetInteractable(false);
    pointer.Up(Centre());
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(Scale(), 1.f, 1e-4f) << "must not stay squeezed";
    EXPECT_FALSE(button->_isDragging);

    button->SetInteractable(true);
    pointer.Tap(Centre());
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiHubFixture, AButtonDraggedInsideAScrollViewScrollsItAndDoesNotClick) {
    auto* view = Element("List", {0, 0}, {400, 300});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // The content is 900 high in a view of 300, which leaves 600 units to scroll.
    auto* content = Element("Content", {0, 0}, {400, 900}, view, false);
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    // Without inertia the content moves by the drag itself and does not glide on after the
    // release.
    scroll->inertia = false;
    auto* item = Element("Item", {0, 0}, {300, 80}, content);
    auto* button = item->AddComponent<AnimatedButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    glm::vec2 start = PointerDriver::PointIn(item);
    float before = content->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    pointer.Down(start);
    // Five moves of 20 units make a drag of 100. The check below asks for more than 50 of
    // scrolling, so part of the drag may pass before the scroll takes over.
    for (int i = 1; i <= 5; ++i) pointer.Move(start + glm::vec2(0, 20.f * i));
    EXPECT_TRUE(button->_isDragging);
    EXPECT_TRUE(button->_objectScrollRect);
    pointer.Up(start + glm::vec2(0, 100));
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->GetComponent<engine::RectTransform>()->anchoredPosition().y, before + 50.f);
    EXPECT_FALSE(button->_objectScrollRect);
    EXPECT_FALSE(button->_isDragging);

    // The drag swallowed only its own click.
    pointer.Tap(PointerDriver::PointIn(item));
    StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiHubFixture, ScaledObjectPulsesAndStopsWhereItIs) {
    auto* go = Element("Label", {0, 0}, {100, 40});
    go->transform()->SetLocalScale(glm::vec3(2.f));
    auto* pulse = go->AddComponent<ScaledObject>();
    Step();
    // The large scale is derived from the object's own scale, 2 times 1.1, and not from a fixed
    // size of 1.1.
    EXPECT_EQ(pulse->largeScale, glm::vec3(2.2f));
    EXPECT_EQ(pulse->baseScale, glm::vec3(2.f));

    pulse->SetScaling(true);
    StepSeconds(0.45f);
    EXPECT_FALSE(pulse->scaleUp) << "after reaching the large scale it heads back";
    StepSeconds(0.1f);
    pulse->SetScaling(false);
    // Stopping on the way down leaves the label between the two scales. The value is kept to show
    // that a further second changes nothing.
    float stopped = go->transform()->localScale().x;
    EXPECT_LT(stopped, 2.2f);
    EXPECT_GT(stopped, 2.f);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, stopped);
    EXPECT_FALSE(pulse->tw);

    pulse->SetScaling(true);
    StepSeconds(0.2f);
    EXPECT_GT(go->transform()->localScale().x, stopped) << "a new pulse starts towards the large scale";
}

TEST_F(UiHubFixture, AnAutoscaledObjectStartsPulsingByItself) {
    auto* go = Element("Label", {0, 0}, {100, 40});
    auto* pulse = go->AddComponent<ScaledObject>();
    // Set before the first frame is stepped, and SetScaling() is not called at all.
    pulse->Autoscale = true;
    StepSeconds(0.2f);
    EXPECT_TRUE(pulse->scaling);
    EXPECT_GT(go->transform()->localScale().x, 1.f);
}
