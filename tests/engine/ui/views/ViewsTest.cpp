/*
 * Drives animated views, tab groups and gauges through a running world and checks both their state
 * and the events they raise. Time moves only when a test steps it, so a call such as Show is
 * checked first for what it does at once and again after enough simulated time for the animation
 * to end. Pointer tests go through the fixture's touchscreen, so a tap must reach the control by
 * way of the input and event systems. The event logs and counters also catch reports that come
 * twice or not at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/views/AnimatedView.h"
#include "engine/ui/views/HoldGauge.h"
#include "engine/ui/views/ProgressGauge.h"
#include "engine/ui/views/ViewTab.h"
#include "engine/ui/views/ViewToggleGroup.h"

using namespace engine;

namespace {
// A panel with an AnimatedView and a log of its reports. The base constructor has already made the
// canvas when the member initialisers run, and panel must stay declared before view, which is
// added to it. The log named events hides the base class's events() here.
struct ViewFixture : UiFixture {
    GameObject* panel = Element("Panel", {0, 0}, {300, 200});
    AnimatedView* view = panel->AddComponent<AnimatedView>();
    std::vector<std::string> events;
    ViewFixture() {
        view->onShown.Subscribe([this] { events.push_back("shown"); });
        view->onHidden.Subscribe([this] { events.push_back("hidden"); });
    }
    float alpha() { return panel->GetComponent<CanvasGroup>()->alpha; }
    float scale() { return panel->transform()->localScale().x; }
};
}  // namespace

TEST_F(ViewFixture, ShowAndHideAnimateAlphaAndScaleThenReport) {
    view->showDuration = 0.25f;
    view->hideDuration = 0.2f;
    // An instant hide still reports "hidden", which is why the log already has one entry before
    // the first Show.
    view->InstantHide();
    EXPECT_TRUE(view->IsHidden());
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_FLOAT_EQ(scale(), 0.85f);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));

    view->Show();
    EXPECT_TRUE(view->IsShowing());
    EXPECT_FALSE(view->IsVisible());
    // 0.1 s of a 0.25 s show is part way, so only open bounds are checked, which leaves the easing
    // curve free to change. The next 0.2 s bring the total to 0.3 s, past the end.
    world.StepSeconds(0.1f, 0.05f);
    EXPECT_GT(alpha(), 0.f);
    EXPECT_LT(alpha(), 1.f);
    EXPECT_GT(scale(), 0.85f);
    EXPECT_LT(scale(), 1.f);
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    EXPECT_EQ(events.back(), "shown");

    // A second Show must not report again; the full log at the end of the test would contain an
    // extra "shown".
    view->Show();  // already shown: nothing
    EXPECT_TRUE(view->IsVisible());
    view->Hide();
    EXPECT_TRUE(view->IsHiding());
    world.StepSeconds(0.25f, 0.05f);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "shown", "hidden"}));
}

TEST_F(ViewFixture, TurningRoundMidwayAndReplayingAShow) {
    view->Hide();
    world.StepSeconds(0.1f, 0.05f);
    const float midway = view->progress();
    view->Show();  // turns round from where it is
    EXPECT_NEAR(view->progress(), midway, 1e-6f);
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(view->IsVisible());
    // The interrupted hide never reached its end, so it reports nothing; only the show that
    // replaced it does.
    EXPECT_EQ(events, (std::vector<std::string>{"shown"}));

    // Instant hide then show replays the whole show (the help toast).
    view->InstantHide();
    // Progress starts from 0 here, unlike the turn midway above, because InstantHide has already
    // taken the view to its hidden end.
    view->Show();
    EXPECT_FLOAT_EQ(view->progress(), 0.f);
    EXPECT_TRUE(view->IsShowing());
}

TEST_F(ViewFixture, AHiddenViewLetsThePointerThroughAndRunsOnRealTime) {
    auto* button = Element("Button", {0, 0}, {50, 50}, panel)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    view->InstantHide();
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    Time::timeScale = 0.f;  // a paused game still animates its interface
    view->Show();
    world.StepSeconds(0.5f, 0.05f);
    // The time scale is shared by the whole program, so it is put back before anything else runs,
    // or later tests would run with time stopped.
    Time::timeScale = 1.f;
    EXPECT_TRUE(view->IsVisible());
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ToggleGroupsSwitchFromCodeWithOrWithoutAnimationAndCallbacks) {
    auto* bar = Element("Tabs", {0, 200}, {600, 60});
    auto* group = bar->AddComponent<ViewToggleGroup>();
    std::vector<ViewTab*> tabs;
    std::vector<AnimatedView*> pages;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto* page = Element("Page" + std::to_string(i), {0, -100}, {600, 300})->AddComponent<AnimatedView>();
        // Tabs sit at x = -200, 0 and 200 inside a bar at y = 200, which is why the taps below aim
        // at (-200, 200) for the first tab.
        auto* tabObject = Element("Tab" + std::to_string(i), {-200.f + 200.f * i, 0}, {150, 50}, bar);
        auto* onLook = Element("On", {0, 0}, {150, 50}, tabObject);
        auto* tab = tabObject->AddComponent<ViewTab>();
        tab->page = page;
        tab->onGraphic = onLook->GetComponent<UiImage>();
        tab->SetGroup(group);
        tab->onValueChanged.Subscribe([&changes, i](bool) { ++changes[size_t(i)]; });
        tabs.push_back(tab);
        pages.push_back(page);
    }
    // The second argument asks for animation and the third for callbacks. With both off the pages
    // settle at once and the change counters stay at zero.
    group->SetToggleOn(0, false, false);
    Step();
    EXPECT_EQ(group->onIndex(), 0);
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[1]->IsHidden());
    EXPECT_EQ(changes, (std::vector<int>{0, 0, 0}));

    // With animation and callbacks: the old page hides over time, the new one shows.
    group->SetToggleOn(2);
    // One switch notifies two tabs, the one going off and the one coming on. Going from 0 to 2
    // gives {1, 0, 1}, and the later switch from 2 to 1 gives {1, 1, 2}.
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(pages[2]->IsShowing());
    EXPECT_TRUE(pages[0]->IsHiding());
    EXPECT_LT(tabs[2]->onGraphic->tint.a, 1.f);  // fading in
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_TRUE(pages[0]->IsHidden());
    EXPECT_EQ(tabs[2]->onGraphic->tint.a, 1.f);
    EXPECT_EQ(tabs[0]->onGraphic->tint.a, 0.f);

    // Without animation: at once.
    group->SetToggleOn(1, false, true);
    EXPECT_TRUE(pages[1]->IsVisible());
    EXPECT_TRUE(pages[2]->IsHidden());
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 2}));
    group->SetToggleOn(7);  // no such tab
    EXPECT_EQ(group->onIndex(), 1);

    // A tap on a tab: a click event (listeners come and go at run time) and the switch.
    int clicked = 0;
    // The token is kept because RemoveListener needs it to take off this one listener.
    auto token = tabs[0]->onClick.AddListener([&] { ++clicked; });
    Tap({-200, 200});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(group->onIndex(), 0);
    tabs[0]->onClick.RemoveListener(token);
    Tap({-200, 200});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(group->onIndex(), 0);  // the tab on stays on
}

TEST_F(UiFixture, ProgressGaugeShowsAClampedValue) {
    auto* go = Element("Bar", {0, 0}, {200, 20});
    auto* gauge = go->AddComponent<ProgressGauge>();
    auto* image = go->GetComponent<UiImage>();
    std::vector<float> seen;
    gauge->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    struct Case {
        float set, shown;
    };
    // The order matters: the NaN comes right after -2, when the gauge already shows 0, so it
    // changes nothing and raises no event. That is why five sets leave four entries in seen.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.f}, Case{-2.f, 0.f}, Case{std::nanf(""), 0.f}, Case{0.5f, 0.5f}}) {
        gauge->SetValue(c.set);
        EXPECT_FLOAT_EQ(gauge->value(), c.shown) << c.set;
        EXPECT_FLOAT_EQ(image->fillAmount(), c.shown) << c.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f, 0.f, 0.5f}));
    EXPECT_EQ(image->type, ImageType::Filled);
}

TEST_F(UiFixture, HoldingCompletesAndLettingGoEarlyCancels) {
    auto* go = Element("Refuel", {0, 0}, {100, 100});
    go->AddComponent<ProgressGauge>();
    auto* hold = go->AddComponent<HoldGauge>();
    hold->holdDuration = 1.f;
    int completed = 0;
    std::vector<float> canceled;
    hold->onHoldCompleted.Subscribe([&] { ++completed; });
    hold->onHoldCanceled.Subscribe([&](float t) { canceled.push_back(t); });
    Step();

    FingerDown({0, 0});
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(hold->isHolding());
    // FingerDown runs one frame of 1/60 s before the 0.5 s, and FingerUp runs another, so the hold
    // is slightly longer than 0.5 s; the 0.06 tolerance covers that and one 0.05 s step. With a
    // duration of 1 s, seconds held and gauge value are the same number.
    EXPECT_NEAR(go->GetComponent<ProgressGauge>()->value(), 0.5f, 0.06f);
    FingerUp({0, 0});
    ASSERT_EQ(canceled.size(), 1u);
    EXPECT_NEAR(canceled[0], 0.5f, 0.06f);
    EXPECT_EQ(go->GetComponent<ProgressGauge>()->value(), 0.f);

    // The cancelled hold left nothing behind, so this one needs its full second; 1.1 s passes it
    // and must complete once, not again while the finger stays down.
    FingerDown({0, 0});
    world.StepSeconds(1.1f, 0.05f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(hold->isHolding());
    FingerUp({0, 0});
    EXPECT_EQ(canceled.size(), 1u);  // letting go after completion cancels nothing
}

TEST_F(UiFixture, AShowAskedForBeforeTheViewWokeIsKept) {
    auto* go = Element("Welcome", {0, 0}, {300, 200});
    // The object is switched off before the view is added, so the view wakes only at
    // SetActive(true), after Show was called. The earlier Show must then win over startHidden, and
    // the zero duration lets a single frame finish it.
    go->SetActive(false);
    auto* view = go->AddComponent<AnimatedView>();
    view->startHidden = true;
    view->showDuration = 0.f;
    view->Show();
    go->SetActive(true);
    Step();
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1.f);
}
