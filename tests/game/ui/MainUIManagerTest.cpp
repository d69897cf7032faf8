/*
 * Exercises the UI hub on a canvas assembled by hand instead of a loaded scene. The fixture
 * creates the screens, the bottom message line, the help toast and the long-press ring, wires them
 * into the hub's fields and runs one step. Tests then call the hub's methods, advance time for
 * animations and delayed hides, and compare what is visible with what the hub holds as its current
 * screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "UiHubFixture.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/DayEndScreen.h"
#include "engine/ui/views/ViewToggle.h"
#include "engine/ui/views/ViewToggleGroup.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/HoldControl.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/WarehouseScreen.h"

namespace {

// The base fixture supplies the canvas object, so the hub can be added to it in this constructor.
// The map keeps a pointer to every screen made through Add, which lets a test hide or list them
// together.
struct MainUIManagerTest : UiHubFixture {
    MainUIManager* hub = nullptr;
    std::map<std::string, BaseUIScreen*> screens;

    MainUIManagerTest() {
        hub = canvasObject->AddComponent<MainUIManager>();
        hub->ActionsScreen = Add<ActionsScreen>("ActionsScreen");
        hub->ShopScreen = Add<ShopScreen>("ShopScreen");
        hub->PriceScreen = Add<EditPriceScreen>("PriceScreen");
        hub->DayEndScreen = Add<DayEndScreen>("DayEndScreen");
        hub->WelcomeScreen = Add<BaseUIScreen>("WelcomeScreen");
        hub->SettingsScreen = Add<SettingsScreen>("SettingsScreen");
        hub->WarehouseScreen = Add<WarehouseScreen>("WarehouseScreen");
        hub->BottomMessageScreen = Add<MessageScreen>("BottomMessageScreen");
        auto* line = Element("InteractionHint", {0, -300}, {1000, 70}, hub->BottomMessageScreen->gameObject(), false);
        hub->BottomMessageScreen->InteractionHint = line;
        hub->BottomMessageScreen->ActionName = line->AddComponent<engine::Text>();
        // The line starts inactive, so a test that finds it shown knows that its own call did it.
        line->SetActive(false);

        auto* toast = Element("ClientNeedHelpInfo", {0, 300}, {800, 100});
        // Marks the toast as hidden before the fixture's first step, so it appears only when help
        // is requested.
        toast->AddComponent<engine::AnimatedView>()->startHidden = true;
        hub->ClientNeedHelpInfo = toast->GetComponent<engine::AnimatedView>();
        hub->helpNeededText = Element("HelpText", {0, 0}, {780, 90}, toast, false)->AddComponent<engine::Text>();

        auto* hold = Element("HoldControl", {0, 0}, {160, 160}, nullptr, false);
        auto* ring = Element("Ring", {0, 0}, {160, 160}, hold);
        auto* bar = ring->AddComponent<ProgressBar>();
        // The bar fills the image found on the ring, so the ring has to be an element that carries
        // a UiImage.
        bar->ImageFill = ring->GetComponent<engine::UiImage>();
        hub->HoldControl = hold->AddComponent<HoldControl>();
        hub->HoldControl->progress = bar;
        hold->SetActive(false);
        Step();
    }

    // The name is both the object's name and the map key, and the expected lists in the tests are
    // written with it. A repeated name would replace the earlier screen in the map.
    template <class T>
    T* Add(const std::string& name) {
        T* s = AddScreen<T>(name);
        screens[name] = s;
        return s;
    }

    // The names of the screens now visible (showing or shown), in name order; the bottom line is
    // not a screen the switches touch.
    std::string Visible() const {
        std::string out;
        for (auto& [name, s] : screens)
            if (s->IsVisible()) out += (out.empty() ? "" : ",") + name;
        return out;
    }
};

}  // namespace

TEST_F(MainUIManagerTest, MainScreenSwitchesLeaveOnlyTheLastShownAndOverlaysAlone) {
    // Steps run in order. The visible field is a comma-separated list in name order, and current
    // is empty when no main screen was opened. In the overlay case the day end replaces only the
    // game screen, so settings and warehouse remain beside it and three names are expected.
    struct Case {
        const char* name;
        std::vector<std::function<void(MainUIManager&)>> steps;
        const char* visible;
        const char* current;
    };
    const Case cases[] = {
        {"price editor, then the game",
         {[](MainUIManager& h) { h.ShowPriceChange(static_cast<ProductData*>(nullptr)); },
          [](MainUIManager& h) { h.ShowInGame(); }},
         "ActionsScreen", "ActionsScreen"},
        {"the game, then the computer",
         {[](MainUIManager& h) { h.ShowInGame(); }, [](MainUIManager& h) { h.ShowComputerScreen(); }},
         "ShopScreen", "ShopScreen"},
        {"welcome, day end, welcome",
         {[](MainUIManager& h) { h.ShowWelcome(); }, [](MainUIManager& h) { h.ShowDayEnd(); },
          [](MainUIManager& h) { h.ShowWelcome(); }},
         "WelcomeScreen", "WelcomeScreen"},
        {"the same screen twice stays shown",
         {[](MainUIManager& h) { h.ShowInGame(); }, [](MainUIManager& h) { h.ShowInGame(); }},
         "ActionsScreen", "ActionsScreen"},
        {"overlays stay up across switches",
         {[](MainUIManager& h) { h.ShowInGame(); }, [](MainUIManager& h) { h.ShowSettings(); },
          [](MainUIManager& h) { h.ShowWarehouse(); }, [](MainUIManager& h) { h.ShowDayEnd(); }},
         "DayEndScreen,SettingsScreen,WarehouseScreen", "DayEndScreen"},
        {"an overlay is never the current screen",
         {[](MainUIManager& h) { h.ShowSettings(); }}, "SettingsScreen", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one hub, so each starts with every screen hidden at once and no current
        // screen. Without the reset, the last case would still find DayEndScreen from the case
        // before it, where it expects an empty name.
        for (auto& [name, s] : screens) s->view->InstantHide();
        hub->CurrentScreen.Reset();
        for (auto& step : c.steps) {
            step(*hub);
            // Only one step separates the switches, so the next one arrives before the previous
            // has had the half second that the final check allows for settling.
            Step();
        }
        StepSeconds(0.5f);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(hub->CurrentScreen ? hub->CurrentScreen->name() : std::string(), c.current);
    }
}

TEST_F(MainUIManagerTest, TheComputerOpensOnItsFirstTabAndThePriceEditorOnTheItem) {
    auto* tabs = Element("Tabs", {0, 0}, {600, 100}, hub->ShopScreen->gameObject(), false);
    auto* group = tabs->AddComponent<engine::ViewToggleGroup>();
    // The four tabs sit at x -200, -100, 0 and 100 and join one group, which tracks the index of
    // the one that is on.
    for (int i = 0; i < 4; ++i) {
        auto* t = Element("Tab" + std::to_string(i), {-200.f + 100.f * i, 0}, {90, 50}, tabs)->AddComponent<engine::ViewToggle>();
        t->SetGroup(group);
    }
    hub->ShopScreen->togs = group;
    Step();
    // Moves away from the first tab, so that index 0 afterwards proves the reset made by opening
    // the computer.
    hub->ShopScreen->ForceTab(3);
    EXPECT_EQ(group->onIndex(), 3);
    hub->ShowComputerScreen();
    EXPECT_EQ(group->onIndex(), 0);
    // The cast picks the overload for fuel, since a bare null would not say which one is meant.
    // Even without an item the price editor becomes the current screen.
    hub->ShowPriceChange(static_cast<FuelType*>(nullptr));
    EXPECT_EQ(hub->CurrentScreen.Get(), hub->PriceScreen.Get());
}

TEST_F(MainUIManagerTest, HelpToastStaysThreeSecondsAfterTheLatestRequest) {
    const std::string fueling = LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_FUELING");
    const std::string washing = LocalizationManager::GetLocalizedString("UI_HELP_NEEDED_CAR_WASH");
    auto shown = [&] { return hub->ClientNeedHelpInfo->IsShowing() || hub->ClientNeedHelpInfo->IsVisible(); };

    hub->ShowClientNeedHelpInfo(HelpTypes::WithFueling);
    EXPECT_EQ(hub->helpNeededText->text(), fueling);
    EXPECT_TRUE(shown());
    StepSeconds(2.f);
    hub->ShowClientNeedHelpInfo(HelpTypes::WithWashing);
    EXPECT_EQ(hub->helpNeededText->text(), washing);
    // The first request would hide the toast at 3 s, but the second at 2 s moves that to 5 s. It
    // is therefore still up at 4.9 s and gone at 5.1 s.
    StepSeconds(2.9f);
    EXPECT_TRUE(shown()) << "the first request's timer must not hide the second toast";
    StepSeconds(0.2f);
    EXPECT_FALSE(shown());
    // The stored routine is empty once the hide has run, so no finished timer is left behind.
    EXPECT_FALSE(hub->delayedHideClientNeedHelpInfoRoutine);

    // A help type without a text keeps the last one.
    hub->ShowClientNeedHelpInfo(static_cast<HelpTypes>(7));
    EXPECT_EQ(hub->helpNeededText->text(), washing);
    EXPECT_TRUE(shown());
}

TEST_F(MainUIManagerTest, LongPressRingShowsFillsAndEndsOnlyWhenVisible) {
    auto* ring = hub->HoldControl->progress->ImageFill.Get();
    // Ending a press that never started has to leave the hidden ring hidden.
    hub->EndLongClick();
    EXPECT_FALSE(hub->HoldControl->IsVisible());

    hub->StartLongClick();
    EXPECT_TRUE(hub->HoldControl->IsVisible());
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.f);
    // The value is a fraction from 0 to 1 and becomes the ring's fill amount unchanged.
    hub->UpdateLongClick(0.6f);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.6f);
    hub->EndLongClick();
    EXPECT_FALSE(hub->HoldControl->IsVisible());
}

TEST_F(MainUIManagerTest, ALanguageChangeHidesTheBottomLineOnlyUnderTheSettings) {
    // The closed case runs first and the line survives it. The open case shows the line again
    // before raising the event, so its result does not depend on the earlier pass.
    for (bool settingsOpen : {false, true}) {
        SCOPED_TRACE(settingsOpen ? "settings open" : "settings closed");
        if (settingsOpen) hub->ShowSettings();
        else hub->SettingsScreen->view->InstantHide();
        hub->ShowInteractionInfo("UI_TAKE_BOX", "", false);
        ASSERT_TRUE(hub->BottomMessageScreen->MainLineShown());
        // Raising the event by hand tests the hub's reaction without changing the language.
        engine::Localization::OnSelectedLocaleChanged.Invoke();
        EXPECT_EQ(hub->BottomMessageScreen->MainLineShown(), !settingsOpen);
    }
}
