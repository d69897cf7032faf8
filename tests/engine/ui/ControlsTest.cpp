/*
 * Drives toggles, a slider, scroll views, a dropdown and layout groups with simulated finger and
 * mouse input or direct calls, then reads back their state and events. Elements are placed in
 * units from the canvas centre with y pointing up, and a step lays them out before the first
 * touch. Change events are collected in vectors, so a test checks both the final value and how
 * often it was announced. The scrolling tests share one list of 500 units of rows in a view of
 * 100, which lets the content move between 0 and 400.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

TEST_F(UiFixture, TogglesFlipAndGroupsKeepOneOn) {
    auto* groupObject = Element("Tabs", {0, 0}, {600, 100});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::vector<bool>> changes(3);
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred at x = -200, 0 and 200 and are 100 wide, so a tap at (0, 0) can
        // only land on toggles[1].
        auto* go = Element("Tab" + std::to_string(i), {-200.f + 200.f * i, 0}, {100, 50}, groupObject);
        auto* check = Element("Check", {0, 0}, {20, 20}, go);
        auto* t = go->AddComponent<Toggle>();
        t->graphic = check->GetComponent<UiImage>();
        t->SetGroup(group);
        t->onValueChanged.Subscribe([&changes, i](bool on) { changes[size_t(i)].push_back(on); });
        toggles.push_back(t);
    }
    // This setter notifies, so changes[0] starts with true; the false after it comes from the
    // group when another tab is chosen.
    toggles[0]->SetIsOn(true);
    Step();
    EXPECT_TRUE(toggles[0]->graphic->IsEnabled());
    EXPECT_FALSE(toggles[1]->graphic->IsEnabled());

    Tap({0, 0});  // the middle tab
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(changes[1], (std::vector<bool>{true}));
    EXPECT_TRUE(toggles[1]->graphic->IsEnabled());

    Tap({0, 0});  // the only one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    // A refused switch-off has to be silent too: an event here would make the size 2.
    EXPECT_EQ(changes[1].size(), 1u);

    group->allowSwitchOff = true;
    Tap({0, 0});
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[2]->SetIsOnWithoutNotify(true);  // from code, quietly
    EXPECT_TRUE(changes[2].empty());
    // The quiet setter skips the event but not the group, which still has to count the toggle as
    // on.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(UiFixture, SliderFollowsTheFingerAndClamps) {
    auto* go = Element("Slider", {0, 0}, {200, 20});  // x from -100 to 100
    auto* fill = Element("Fill", {0, 0}, {0, 0}, go);
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetMinValue(1.f);
    slider->SetMaxValue(3.f);
    std::vector<float> changes;
    // Subscribed after the range is set, so an event from moving the value into 1 to 3 cannot end
    // up in the list.
    slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    Step();

    // (-50 + 100) / 200 = 0.25 of the way, and 1 + 0.25 * (3 - 1) = 1.5. At -48 the fraction is
    // 0.26, which gives 1.52.
    FingerDown({-50, 0});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);
    FingerMove({-48, 0});  // drags follow from the first pixel
    EXPECT_FLOAT_EQ(slider->value(), 1.52f);
    FingerMove({400, 0});  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    FingerMove({500, 0});  // no change, no event
    FingerUp({500, 0});
    // Five touches give three events: 400 and 500 both clamp to 3, and the release repeats that
    // value.
    EXPECT_EQ(changes, (std::vector<float>{1.5f, 1.52f, 3.f}));
    // The fill is sized through its anchors: at the maximum its right anchor is 1, the full width
    // of the slider.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 1.f);

    struct Case {
        float set, expected;
    };
    // Values outside 1 to 3 go to the nearer end and NaN goes to the minimum. NaN needs its own
    // case because every ordered comparison with it is false, so a plain clamp can let it through.
    for (Case c : {Case{-7.f, 1.f}, Case{2.25f, 2.25f}, Case{99.f, 3.f}, Case{std::nanf(""), 1.f}}) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    }
    slider->SetValue(2.5f);
    // Drops the event from moving to 2.5, so the list holds just what the new maximum causes.
    changes.clear();
    slider->SetMaxValue(2.f);  // the range moves past the value: it clamps and says so
    EXPECT_FLOAT_EQ(slider->value(), 2.f);
    EXPECT_EQ(changes, (std::vector<float>{2.f}));
    slider->SetWholeNumbers(true);
    slider->SetValue(1.4f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

namespace {
// A list of buttons in a clipped viewport: 10 rows of 50 in a view 100 high.
struct ScrollList {
    ScrollRect* scroll;
    // Its anchoredPosition().y is the scroll offset: 0 puts row 0 at the top of the view, 400 puts
    // row 9 at the bottom.
    RectTransform* content;
    std::vector<Button*> buttons;
    std::vector<int> clicks = std::vector<int>(10, 0);
};
// Builds the list but does not step, so callers step once before touching it; until then the rows
// have not been laid out.
ScrollList MakeList(UiFixture& f) {
    ScrollList l;
    auto* view = f.Element("Scroll View", {0, 0}, {200, 100});
    view->AddComponent<RectMask>();
    l.scroll = view->AddComponent<ScrollRect>();
    l.scroll->horizontal = false;
    // Without inertia the content stays where the finger leaves it, which keeps the expected
    // offsets exact.
    l.scroll->inertia = false;
    auto* content = GameObject::Create("Content", view->transform());
    l.content = content->AddComponent<RectTransform>();
    // Anchored along the view's top edge with the pivot at its own top: a width delta of 0 means
    // as wide as the view, and a positive y moves the content up.
    l.content->SetAnchors({0, 1}, {1, 1});
    l.content->SetPivot({0.5f, 1});
    l.content->SetSizeDelta({0, 500});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // The rows are created 0 wide and get their width from the layout; without this there would be
    // nothing to touch.
    layout->childControlWidth = true;
    l.scroll->content = l.content;
    for (int i = 0; i < 10; ++i) {
        auto* row = f.Element("Row" + std::to_string(i), {0, 0}, {0, 50}, content);
        auto* b = row->AddComponent<Button>();
        b->onClick.AddListener([&l, i] { ++l.clicks[size_t(i)]; });
        l.buttons.push_back(b);
    }
    return l;
}
}  // namespace

TEST_F(UiFixture, DraggingAScrollViewThroughAButtonScrollsAndDoesNotClick) {
    ScrollList l = MakeList(*this);
    Step();
    // Row 0 fills the top 50 units of the view (y from 50 down to 0).
    FingerDown({0, 25});
    EXPECT_TRUE(l.buttons[0]->isPressed());
    FingerMove({0, 40});
    FingerMove({0, 125});  // up by 100: the list scrolls up by 100
    // Once the scroll view takes over the drag, the button has to let go of its press, although
    // the finger is still down.
    EXPECT_FALSE(l.buttons[0]->isPressed());
    EXPECT_TRUE(l.scroll->isDragging());
    // 125 - 25 = 100: the distance counts from the press, so the movement spent on recognising the
    // drag is not lost.
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 100.f);
    FingerUp({0, 125});
    EXPECT_EQ(l.clicks, std::vector<int>(10, 0));
    EXPECT_FALSE(l.scroll->isDragging());

    // Row 2 is now where row 0 was; a tap there presses it.
    Tap({0, 25});
    EXPECT_EQ(l.clicks[2], 1);

    // Clamped at both ends.
    FingerDown({0, -25});
    FingerMove({0, 2000});
    // The furthest offset is content minus view, 500 - 100 = 400. The normalized position runs the
    // other way: 0 is the bottom of the list and 1 the top.
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 400.f);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0.f);
    FingerMove({0, -3000});
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 0.f);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1.f);
    FingerUp({0, -3000});
}

TEST_F(UiFixture, ForwardedDragsScrollTheView) {
    ScrollList l = MakeList(*this);
    Step();
    // Calls the drag handlers directly, as another element that passes its own drag on would, so
    // no finger or raycast is involved. Begin has to come first, with the position the drag is
    // measured from.
    PointerEventData e;
    e.position = e.pressPosition = Screen({0, 0});
    l.scroll->OnBeginDrag(e);
    e.position = Screen({0, 60});
    l.scroll->OnDrag(e);
    l.scroll->OnEndDrag(e);
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 60.f);
    l.scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 400.f);
}

TEST_F(UiFixture, ScrollInertiaCarriesOnAndStops) {
    ScrollList l = MakeList(*this);
    l.scroll->inertia = true;
    Step();
    FingerDown({0, -25});
    FingerMove({0, -5});
    FingerMove({0, 15});
    // Read before the finger lifts, so movement in the release frame already counts as carrying
    // on.
    const float released = l.content->anchoredPosition().y;
    FingerUp({0, 15});
    Step(10);
    const float later = l.content->anchoredPosition().y;
    EXPECT_GT(later, released);
    Step(600);
    // An exact comparison: the velocity has to end at zero, not just get close to it.
    EXPECT_EQ(l.scroll->velocity(), glm::vec2(0.f));
    EXPECT_LE(l.content->anchoredPosition().y, 400.f);
}

TEST_F(UiFixture, DropdownOpensChoosesAndCloses) {
    auto* go = Element("Dropdown", {0, 100}, {200, 40});
    auto* label = Element("Caption", {0, 0}, {200, 40}, go);
    label->AddComponent<Text>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->captionText = label->GetComponent<Text>();
    dd->AddOptions({"Walk", "Run", "Wave"});
    std::vector<int> changes;
    dd->onValueChanged.Subscribe([&](int v) { changes.push_back(v); });
    Step();
    EXPECT_EQ(dd->captionText->text(), "Walk");

    Tap({0, 100});
    ASSERT_TRUE(dd->isExpanded());
    // The control's lower edge is at y = 80, so item 0 spans 80 to 40 and item 1 spans 40 to 0; a
    // tap at y = 20 hits the middle of item 1.
    ASSERT_EQ(dd->itemObjects().size(), 3u);
    // The list hangs under the control: item 1 is centred 40 + 40 + 20 below its top edge.
    Tap({0, 100 - 20 - 40 - 20});
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(dd->captionText->text(), "Run");
    EXPECT_EQ(changes, (std::vector<int>{1}));

    Tap({0, 100});
    Tap({500, -300});  // outside the list: closes, nothing chosen
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(changes.size(), 1u);

    dd->SetValue(42);
    // An index past the end goes to the last option, 2 of 0 to 2. With no options left there is no
    // valid index, and the value becomes -1.
    EXPECT_EQ(dd->value(), 2);
    dd->ClearOptions();
    EXPECT_EQ(dd->value(), -1);
    EXPECT_EQ(dd->captionText->text(), "");
}

TEST_F(UiFixture, TheMouseWheelScrollsTheViewUnderTheMouse) {
    ScrollList l = MakeList(*this);
    l.scroll->scrollSensitivity = 50.f;
    Element("Elsewhere", {400, 0}, {100, 100});
    Step();
    // The position and the notches are set before a single step, so both are seen in the same
    // frame.
    auto wheel = [&](glm::vec2 at, float notches) {
        input().mouse().SetPosition(Screen(at));
        input().mouse().Scroll({0.f, notches});
        Step();
    };
    wheel({0, 0}, -1.f);  // towards the player: further down the list
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 50.f);
    wheel({0, 0}, -3.f);
    // Notches add up at 50 units each: 50 + 3 * 50 = 200. Later, two notches back from the end
    // give 400 - 2 * 50 = 300.
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 200.f);
    wheel({400, 0}, -1.f);  // over something else
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 200.f);
    wheel({0, 40}, -100.f);  // over a row: the list behind it scrolls, clamped at the end
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 400.f);
    wheel({0, 0}, 2.f);
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 300.f);
    EXPECT_EQ(l.clicks, std::vector<int>(10, 0));
}

TEST_F(UiFixture, AFittingListIsAsTallAsWhatItHolds) {
    // A list of two sub-lists, each as tall as its rows; the outer one fits them and the gap.
    auto* outer = Element("Outer", {0, 0}, {300, 10});
    // With the pivot on the top edge, a change of height moves the lower edge and leaves the top
    // in place.
    outer->GetComponent<RectTransform>()->SetPivot({0.5f, 1.f});
    auto* outerLayout = outer->AddComponent<VerticalLayoutGroup>();
    outerLayout->fitHeight = true;
    outerLayout->spacing = 20.f;
    std::vector<GameObject*> lists;
    for (int rows : {2, 1}) {
        auto* list = Element("List", {0, 0}, {300, 200}, outer);
        list->AddComponent<VerticalLayoutGroup>()->fitHeight = true;
        for (int i = 0; i < rows; ++i) Element("Row", {0, 0}, {300, 45}, list);
        lists.push_back(list);
    }
    Element("Hidden", {0, 0}, {300, 500}, lists[1])->SetActive(false);
    // The outer height depends on the heights of the inner lists, so the sizes get two frames to
    // settle.
    Step(2);
    EXPECT_FLOAT_EQ(lists[0]->GetComponent<RectTransform>()->size().y, 90.f);
    EXPECT_FLOAT_EQ(lists[1]->GetComponent<RectTransform>()->size().y, 45.f) << "inactive rows take no room";
    // 90 + 20 + 45 = 155, in place of the height of 10 it was created with.
    EXPECT_FLOAT_EQ(outer->GetComponent<RectTransform>()->size().y, 155.f);
    // The second list starts below the first and the gap.
    glm::vec2 a[4], b[4];
    lists[0]->GetComponent<RectTransform>()->GetScreenCorners(a);
    lists[1]->GetComponent<RectTransform>()->GetScreenCorners(b);
    // Corner 0 lies on a list's lower edge and corner 1 on its upper edge, so the difference is
    // the gap between the two lists.
    EXPECT_FLOAT_EQ(a[0].y - b[1].y, 20.f);
}
