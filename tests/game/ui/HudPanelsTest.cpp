/*
 * Checks the in-game panels inside a loaded managers scene by calling their methods directly and
 * reading back texts, active flags, colours and fill amounts. The fixture writes a save with 100
 * dollars and 3 premium units, loads it and runs a few frames before a test starts. Where a panel
 * depends on timers or animation, the test steps the scene and looks just before or just after the
 * moment that matters. Language changes are made through the static localization class, which the
 * panels listen to.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/LocalizationManager.h"
#include "game/core/ManagersScene.h"
#include "game/core/save/CartEntry.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/ui/ActionButton.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/CalendarView.h"
#include "game/ui/DialogScreen.h"
#include "engine/scene/AssetDatabase.h"
#include "game/ui/Info3dObject.h"
#include "game/ui/MessageScreen.h"
#include "game/ui/NextDeliveryScreen.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/StoreLevelView.h"

namespace {

class HudPanels : public ::testing::Test {
public:
    // The scene is constructed with false and loaded by hand, because slot 0 has to be written
    // before Load reads it.
    HudPanels() : scene(false) {
        scene.WriteSlot(0, SaveText("\"GameRuns\": 1, \"Dollars\": 100, \"Premium\": 3"));
        scene.Load();
        scene.Step(3);
        // The hands would rewrite the message line every frame the aim rests on nothing.
        InteractionSystem::Instance->inputLocked = true;
    }
    // Culture and locale are static state. Without this reset a test that chose "pl-PL" or "pl"
    // would change the texts the next test sees.
    ~HudPanels() override {
        engine::Culture::ResetToDevice();
        engine::Localization::SetSelectedLocale("en");
    }
    ActionData* Action(ActionType t) { return InteractionSystem::Instance->GetAction(t); }
    ActionsScreen& bar() { return *scene.ui().ActionsScreen; }
    MessageScreen& line() { return *scene.ui().BottomMessageScreen; }
    NextDeliveryScreen& delivery() { return *scene.ui().DeliveryScreen; }
    // Adds each button's own active flag as 0 or 1. A hidden container does not change the count,
    // which is why the container is checked separately.
    int ShownButtons() {
        int n = 0;
        for (auto& b : bar().ActionButtons) n += b->gameObject()->activeSelf();
        return n;
    }
    ManagersScene scene;
};

TEST_F(HudPanels, TheActionBarShowsAsManyActionsAsItHasButtons) {
    const int buttons = static_cast<int>(bar().ActionButtons.size());
    ASSERT_EQ(buttons, 4);
    struct Case {
        int actions;
        int shown;
    } cases[] = {{0, 0}, {2, 2}, {4, 4}, {6, 4}};
    for (const Case& c : cases) {
        // The list repeats one action, since only its length matters here. Six actions on four
        // buttons show four, and the surplus is dropped without an error.
        std::vector<ActionData*> list(static_cast<std::size_t>(c.actions), Action(ActionType::THROW));
        bar().ShowActions(&list);
        EXPECT_TRUE(bar().ActionContainer->activeSelf()) << c.actions;
        EXPECT_EQ(ShownButtons(), c.shown) << c.actions;
    }
    // Null and empty differ: a null list hides the container, while the empty list of the first
    // case left it active with no button shown.
    bar().ShowActions(nullptr);
    EXPECT_FALSE(bar().ActionContainer->activeSelf());
}

TEST_F(HudPanels, AButtonKeepsItsOwnLabelAfterALanguageChange) {
    ActionButton* button = bar().ActionButtons[0];
    std::vector<ActionData*> first{Action(ActionType::THROW)}, second{Action(ActionType::OPEN)};
    bar().ShowActions(&first);
    // Showing a second list reuses the same button, so its subscription to the first action's
    // label has to be replaced. If both stayed, a language change could write the THROW text over
    // the OPEN one, hence the listener count of 1 below.
    bar().ShowActions(&second);
    EXPECT_EQ(button->ActionName->text(), LocalizationManager::GetLocalizedString("ACTION_OPEN"));
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("pl"));
    scene.Step();
    EXPECT_EQ(button->ActionName->text(), "Otwórz");
    EXPECT_EQ(button->localizedAction.StringChanged.Count(), 1);
}

TEST_F(HudPanels, TimedErrorsHideOnlyTheLineTheyWereShownFor) {
    struct Case {
        const char* what;
        bool untimedError;  // else an info line follows the timed error
        bool shownAfter;
    } cases[] = {{"untimed error after a timed one", true, true}, {"info line after a timed error", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first error's timer would fire at 3 s. The second line replaces it at 1 s and is
        // checked at 1 + 2.5 = 3.5 s, so it is still there only if the old timer no longer acts on
        // it.
        line().ShowError("First", false, 3.f);
        scene.StepSeconds(1.f);
        // A duration of 0 means the error has no timer and stays until something hides or replaces
        // it.
        if (c.untimedError) line().ShowError("Second", false, 0.f);
        else line().ShowInteractionPossible("Second", "", false);
        scene.StepSeconds(2.5f);
        EXPECT_EQ(line().MainLineShown(), c.shownAfter);
        EXPECT_EQ(line().MainText(), "Second");
        // Hides the line so that the next case does not start with the text of this one.
        line().HideInfo();
    }
    line().ShowError("Alone", true, 1.f);
    EXPECT_EQ(line().ActionName->color, line().errorCOlor);
    scene.StepSeconds(1.1f);
    EXPECT_FALSE(line().MainLineShown());
}

TEST_F(HudPanels, AnEmptyExtraLabelHidesTheSecondHint) {
    line().ShowInteractionPossible("Clean", "Tap here", false);
    EXPECT_TRUE(line().ExtraInteractionHint->activeSelf());
    line().ShowInteractionPossible("Pick up", "", true);
    EXPECT_FALSE(line().ExtraInteractionHint->activeSelf());
    EXPECT_FLOAT_EQ(line().InteractionHint->GetComponent<engine::RectTransform>()->anchoredPosition().x, -200.f);
}

TEST_F(HudPanels, MoneyShowsTwoDecimalsWithAPointWhateverTheDeviceLanguage) {
    // Polish number formatting uses a decimal comma, so a label that followed the culture would
    // read "1234,50".
    engine::Culture::SetCurrent("pl-PL");
    scene.ui().UpdateDollars(1234.5f);
    scene.ui().UpdatePremium(7);
    EXPECT_EQ(scene.ui().CurrencyCounters->Dollars->text(), "1234.50");
    EXPECT_EQ(scene.ui().CurrencyCounters->PremiumCurrency->text(), "7");
}

TEST_F(HudPanels, DeliveringNowCostsOnePremiumUnitPerStartedHalfMinute) {
    struct Case {
        float seconds;
        int premium;
    } cases[] = {{30.f, 2}, {29.9f, 1}, {0.005f, 0}, {95.f, 4}};
    // The prices fit the number of whole half minutes plus one: 95 s holds three, so it costs 4,
    // and exactly 30 s already costs 2. A remainder close to zero is the exception and costs
    // nothing.
    for (const Case& c : cases) {
        delivery().UpdateRemainingTime(c.seconds);
        EXPECT_EQ(delivery().premiumVal, c.premium) << c.seconds;
        EXPECT_EQ(delivery().premiumPrice->text(), "<sprite index=1> " + std::to_string(c.premium));
    }
    delivery().UpdateRemainingTime(95.f);
    // 95 s is one minute and 35 s, written as minutes and seconds after the localized caption.
    EXPECT_EQ(delivery().TimeLabel->text(), LocalizationManager::GetLocalizedString("UI_NEXT_DELIVERY") + " 1:35");
}

TEST_F(HudPanels, TheDeliveryPanelFollowsThePendingOrders) {
    CartEntry first, second;
    first.remainingOrderTime = 40.f;
    delivery().UpdateNextDelivery(&first);
    scene.Step();
    EXPECT_TRUE(delivery().IsVisible());
    EXPECT_TRUE(delivery().premiumSpeed->activeSelf());
    // 40 s holds one whole half minute, and one more unit is added for the started one.
    EXPECT_EQ(delivery().premiumVal, 2);

    delivery().ShowDeliveryReady();
    EXPECT_FALSE(delivery().premiumSpeed->activeSelf());
    EXPECT_FALSE(delivery().advertSpeed->activeSelf());
    // The ready notice is up after half a second and gone by 3.5 s, with no call to hide it.
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(delivery().DeliveryReady->IsVisible());
    scene.StepSeconds(3.f);
    EXPECT_FALSE(delivery().DeliveryReady->IsVisible());

    // Emptied and refilled within 2.5 s: the panel stays.
    delivery().UpdateNextDelivery(nullptr);
    scene.StepSeconds(1.f);
    delivery().UpdateNextDelivery(&second);
    // This check falls 3 s after the panel was emptied, past the 2.5 s delay, so the refill at 1 s
    // must have called off the pending hide. The speed-up button that the ready notice had hidden
    // is back as well.
    scene.StepSeconds(2.f);
    EXPECT_TRUE(delivery().IsVisible());
    EXPECT_TRUE(delivery().premiumSpeed->activeSelf());
    delivery().UpdateNextDelivery(nullptr);
    // With no refill this time, 2.6 s is just enough for the delayed hide to happen.
    scene.StepSeconds(2.6f);
    EXPECT_FALSE(delivery().IsVisible());
}

TEST_F(HudPanels, SpeedingUpWithTooLittlePremiumChangesNothing) {
    delivery().UpdateRemainingTime(200.f);  // 7 units, the balance is 3
    delivery().SpeedUpPremium();
    EXPECT_EQ(scene.saver().GetPremium(), 3);
    // SpeedUpPremium takes no price, so it charges the one set by the latest time update. 20 s
    // costs 1 unit, which takes the balance from 3 to 2.
    delivery().UpdateRemainingTime(20.f);
    delivery().SpeedUpPremium();
    EXPECT_EQ(scene.saver().GetPremium(), 2);
}

TEST_F(HudPanels, TheCalendarRedrawsOnlyWhenTheClockMovesASecond) {
    CalendarView* calendar = scene.ui().ActionsScreen->gameObject()->GetComponentInChildren<CalendarView>(true);
    ASSERT_NE(calendar, nullptr);
    scene.Step();
    // The marker is a text the calendar does not produce, so finding it unchanged proves that
    // Update skipped the redraw.
    calendar->hourLabel->SetText("marker");
    scene.clock().CurrentTime = calendar->prevTime + 0.5f;
    calendar->Update();
    EXPECT_EQ(calendar->hourLabel->text(), "marker");
    scene.clock().CurrentTime = calendar->prevTime + 1.f;
    calendar->Update();
    EXPECT_NE(calendar->hourLabel->text(), "marker");

    // The day changes while the clock's time is left alone, and the day label still has to follow.
    scene.clock().CurrentDayType = DayType::Sunday;
    calendar->Update();
    EXPECT_EQ(calendar->dayLabel->text(), "SUNDAY");
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("pl"));
    scene.Step();
    EXPECT_EQ(calendar->dayLabel->text(), "NIEDZIELA");
}

TEST_F(HudPanels, TheStoreLevelLabelIsRewrittenAfterALanguageChange) {
    scene.ui().UpdateStoreLevel(4, 0.25f);
    EXPECT_EQ(scene.ui().StoreLevel->label->text(), "4");
    EXPECT_FLOAT_EQ(scene.ui().StoreLevel->progress->ImageFill->fillAmount(), 0.25f);
    // The label is blanked and the event raised by hand, so "4" can only come back from the level
    // the view remembers.
    scene.ui().StoreLevel->label->SetText("");
    engine::Localization::OnSelectedLocaleChanged.Invoke();
    EXPECT_EQ(scene.ui().StoreLevel->label->text(), "4");
}

TEST_F(HudPanels, TheDialogShowsBothLinesAndTheAnswerEndsIt) {
    DialogScreen* dialog = scene.ui().DialogScreen;
    int ended = 0;
    // The first two values are localization keys that the dialog resolves itself. The callback
    // counts how often the answer ends the dialog.
    dialog->SetContext({"NPC_DIALOG_0", "NPC_DIALOG_OPTION_0", [&] { ++ended; }});
    EXPECT_EQ(dialog->npcTextLabel->text(), LocalizationManager::GetLocalizedString("NPC_DIALOG_0"));
    EXPECT_EQ(dialog->optionTextLabel->text(), LocalizationManager::GetLocalizedString("NPC_DIALOG_OPTION_0"));
    dialog->OnOptionClick();
    EXPECT_EQ(ended, 1);
}

TEST_F(HudPanels, AFloatingLabelPopsUpAndFacesWhatItTracks) {
    auto* g = engine::GameObject::Create("Label");
    auto* label = g->AddComponent<Info3dObject>();
    auto* camera = engine::GameObject::Create("Camera");
    // The label stays where it was created and the target sits 5 units along x, so the expected
    // forward direction is (1, 0, 0).
    camera->transform()->SetPosition({5, 0, 0});
    scene.Step();
    EXPECT_LT(g->transform()->localScale().x, 0.2f);
    scene.StepSeconds(0.35f);
    EXPECT_NEAR(g->transform()->localScale().x, 1.f, 1e-4f);
    label->SetTracking(camera->transform());
    EXPECT_LT(glm::distance(g->transform()->forward(), glm::vec3(1, 0, 0)), 1e-4f);

    // A speech bubble made from its template pops up to the template's own small scale.
    engine::GameObject* made = engine::Instantiate(engine::AssetDatabase::LoadPrefab("Prefabs/Customers/InfoLabel"));
    ASSERT_NE(made, nullptr);
    Info3dObject* bubble = made->GetComponent<Info3dObject>();
    ASSERT_NE(bubble, nullptr);
    // Read before any step, while the scale is still the template's own. Being under 0.1, it also
    // makes a pop-up to full scale 1 fail the check below.
    const float authored = bubble->transform()->localScale().x;
    ASSERT_LT(authored, 0.1f);
    scene.StepSeconds(0.35f);
    EXPECT_NEAR(bubble->transform()->localScale().x, authored, 1e-6f);
}

}  // namespace
