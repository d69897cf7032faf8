/*
 * Plays through the consent screen in the game's default scene and checks the stored answers, the
 * panel shown and whether the game is allowed to start. A case usually launches, taps buttons or
 * changes settings on the running objects, and then compares the three stored flags and the number
 * of gate reports. Settings such as the target age take effect through a further EnableGdprPanel
 * call, since Launch has already chosen a panel by then. Loops that launch again share one data
 * folder, so they clear or overwrite the preferences between rounds.
 */
#include "ConsentFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/MainUIManager.h"

namespace {
// GDPR1Panel is what ShownPanel calls "terms" and GDPR2Panel is "manage"; both have a button named
// AcceptButton, so the full path matters.
constexpr const char* kAccept = "GDPR/GDPRParent/GDPR1Panel/AcceptButton";
constexpr const char* kManage = "GDPR/GDPRParent/GDPR1Panel/ManageDataButton";
constexpr const char* kAccept2 = "GDPR/GDPRParent/GDPR2Panel/AcceptButton";
constexpr const char* kAnalyticsToggle = "GDPR/GDPRParent/GDPR2Panel/AnalyticsToggle";
constexpr const char* kAdvertisementToggle = "GDPR/GDPRParent/GDPR2Panel/AdvertisementToggle";
constexpr const char* kAgeOk = "GDPR/GDPRParent/AgePanel/OkButton";
}  // namespace

TEST_F(ConsentFixture, FirstLaunchWaitsAtTheGateUntilTheConsentIsGivenThenASecondLaunchPasses) {
    Launch();
    StepSeconds(5.f);
    EXPECT_EQ(ShownPanel(), "terms");
    EXPECT_FALSE(game()->GDPRCompleted);
    // The flag stays true as long as the start is still to come and turns false once the game has
    // started.
    EXPECT_TRUE(game()->ShouldStart) << "the game must not start before the consent";
    EXPECT_EQ(Stored(), "---");

    Tap(kAccept);
    EXPECT_EQ(Stored(), "111");
    EXPECT_EQ(GateReports(), 1);
    EXPECT_FALSE(ScreenOpen());
    // The start follows in later frames and not within the tap, so time has to pass before it is
    // checked.
    StepSeconds(1.f);
    EXPECT_FALSE(game()->ShouldStart);
    ASSERT_TRUE(game()->mainUIManager->CurrentScreen);
    EXPECT_EQ(game()->mainUIManager->CurrentScreen->name(), "WelcomeScreen") << "a first launch greets the player";

    // Without this the first launch's report would be counted again and the second launch would
    // show two.
    log.Clear();
    Launch();
    EXPECT_FALSE(ScreenOpen());
    StepSeconds(1.f);
    EXPECT_EQ(GateReports(), 1);
    EXPECT_TRUE(game()->GDPRCompleted);
}

TEST_F(ConsentFixture, AnyMissingAnswerOpensTheScreenAndKeepsTheGateShut) {
    // Only the age answer lost: the screen must still show, or the run would wait forever.
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    // The keys are written one by one because StoreConsents would also write the age answer, which
    // has to be missing here.
    engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 0);
    Launch();
    StepSeconds(1.f);
    EXPECT_TRUE(ScreenOpen());
    EXPECT_EQ(GateReports(), 0);
    Tap(kAccept);
    // Accepting overwrites the stored refusal of advertisement too, so the 0 becomes 1.
    EXPECT_EQ(Stored(), "111");
    EXPECT_EQ(GateReports(), 1);
}

TEST_F(ConsentFixture, DecliningThroughManageDataStoresRefusalsAndAdultFlag) {
    Launch();
    Tap(kManage);
    EXPECT_EQ(ShownPanel(), "manage");
    EXPECT_TRUE(Find("GDPR/GDPRParent/GDPR2Panel/AnalyticsToggle/On")->activeSelf());
    // Each tap flips a switch that starts on. One tap leaves analytics off, and the three taps on
    // advertisement go off, on, off, which also shows that a switch can be turned back.
    Tap(kAnalyticsToggle);
    EXPECT_FALSE(Find("GDPR/GDPRParent/GDPR2Panel/AnalyticsToggle/On")->activeSelf());
    EXPECT_TRUE(Find("GDPR/GDPRParent/GDPR2Panel/AnalyticsToggle/Off")->activeSelf());
    Tap(kAdvertisementToggle);
    Tap(kAdvertisementToggle);
    Tap(kAdvertisementToggle);
    Tap(kAccept2);
    // Both consents are refused, but the last flag stays 1: declining says nothing about age.
    EXPECT_EQ(Stored(), "001");
    EXPECT_EQ(GateReports(), 1);
    EXPECT_TRUE(log.Contains("APPROPRIATE_AGE: True"));
    EXPECT_TRUE(log.Contains("ADVERTISEMENT_CONSENT: False"));
    EXPECT_TRUE(log.Contains("ANALYTICS_CONSENT: False"));
}

TEST_F(ConsentFixture, TheFirstPanelDependsOnCountryAgeControlAndTargetAge) {
    struct Case {
        const char* lang;
        bool ageControl;
        int targetAge;
        const char* panel;
    };
    // The age panel comes up when age control is on and the target age lies below the country's
    // limit, 16 in the Union and 13 in the United States. A target of 15 therefore asks in Germany
    // but not in America, and with age control off even a target of 10 goes straight to the terms.
    const Case cases[] = {
        {"de_DE.UTF-8", true, 15, "age"},    // 15 < 16
        {"en_US.UTF-8", true, 15, "terms"},  // 15 >= 13
        {"en_US.UTF-8", true, 12, "age"},
        {"de_DE.UTF-8", true, 16, "terms"},
        {"de_DE.UTF-8", false, 10, "terms"},
        {"C", true, 15, "age"},  // no country: treated as in the Union
        {"en", true, 15, "age"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " age control " + (c.ageControl ? "on" : "off") + " target " +
                     std::to_string(c.targetAge));
        SetLocale(c.lang);
        Launch();
        // Launch has already opened the screen with the scene's own settings, so the panel is
        // chosen anew after these are changed.
        main()->AgeControl = c.ageControl;
        main()->TargetAge = c.targetAge;
        ui()->EnableGdprPanel(false);
        EXPECT_EQ(ShownPanel(), c.panel);
        // The focus has to follow the panel, or the keyboard would act on a button that is not
        // shown.
        if (std::string(c.panel) == "age") EXPECT_EQ(ui()->focusedButton.Get(), Find(kAgeOk));
        else EXPECT_EQ(ui()->focusedButton.Get(), Find(kAccept));
    }
}

TEST_F(ConsentFixture, TheAgeAnswerDecidesWhoIsAMinor) {
    struct Case {
        const char* lang;
        int age;
        bool adult;
        const char* readOut;
    };
    // The player's age is measured against the same limits, and reaching the limit is enough: 16
    // is an adult in Poland and 15 is not, while 13 is one in the United States. Age 0 means no
    // age was chosen, which reads "_ _" and counts as a minor.
    const Case cases[] = {
        {"pl_PL.UTF-8", 16, true, "16"}, {"pl_PL.UTF-8", 15, false, "15"}, {"en_US.UTF-8", 13, true, "13"},
        {"en_US.UTF-8", 12, false, "12"}, {"pl_PL.UTF-8", 0, false, "_ _"}, {"en_US.UTF-8", 0, false, "_ _"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " age " + std::to_string(c.age));
        SetLocale(c.lang);
        // The round before stored its answers, and with them this launch would pass the gate
        // without opening the screen.
        engine::PlayerPrefs::DeleteAll();
        Launch();
        // 10 is below both limits, so the age panel appears in every round.
        main()->TargetAge = 10;
        ui()->EnableGdprPanel(false);
        ASSERT_EQ(ShownPanel(), "age");
        auto* slider = ui()->_ageSlider.Get();
        if (c.age == 0) {
            // The slider is moved away first, so the case covers a player who chose an age and
            // then took it back, not merely an untouched slider.
            slider->SetValue(30.f);
            // Slid back to the start.
            pointer->Tap(PointerDriver::PointIn(slider->gameObject(), {0.f, 0.5f}));
        } else {
            slider->SetValue(static_cast<float>(c.age));
        }
        EXPECT_EQ(ui()->_ageText->text(), c.readOut);
        EXPECT_EQ(ui()->_playerAge, c.age);
        Tap(kAgeOk);
        // Adults and minors both go on to the terms; the difference is in the manage button and in
        // what accepting stores.
        EXPECT_EQ(ShownPanel(), "terms");
        EXPECT_EQ(Find(kManage)->activeSelf(), c.adult) << "only an adult may manage the data";
        Tap(kAccept);
        // The same accept button stores three zeros for a minor, so the tap alone does not grant
        // consent.
        EXPECT_EQ(Stored(), c.adult ? "111" : "000");
    }
}

TEST_F(ConsentFixture, TheAgeSliderFollowsTheFinger) {
    Launch();
    main()->TargetAge = 10;
    ui()->EnableGdprPanel(false);
    auto* slider = ui()->_ageSlider->gameObject();
    // The point is given as a share of the slider's area, so this is the middle of its right edge
    // and gives the highest age, 99.
    pointer->Tap(PointerDriver::PointIn(slider, {1.f, 0.5f}));
    EXPECT_EQ(ui()->_playerAge, 99);
    EXPECT_EQ(ui()->_ageText->text(), "99");
}

TEST_F(ConsentFixture, AnExpressAdultAcceptsBothConsentsBeforeTheFirstPanel) {
    Launch();
    main()->TargetAge = 10;
    main()->ExpressGDPRPopup = true;
    ui()->EnableGdprPanel(false);
    ui()->_ageSlider->SetValue(30.f);
    Tap(kAgeOk);
    // The age panel's button alone stores everything and closes the screen; the terms panel is
    // never tapped.
    EXPECT_EQ(Stored(), "111");
    EXPECT_EQ(GateReports(), 1);
    EXPECT_FALSE(ScreenOpen());
}

TEST_F(ConsentFixture, ReopeningStartsFromTheStoredAnswersAndOnlyForAnAdult) {
    // All three answers are present, so the launch passes the gate even though two of them are 0.
    // What blocks the reopening is the last one, the adult flag.
    StoreConsents(0, 1, 0);
    Launch();
    GDPRMain::EnableGdprPanel();
    EXPECT_FALSE(ScreenOpen()) << "a minor cannot reopen the consent screen";

    // Only the adult flag changes and there is no new launch, so the stored value has to be read
    // at the moment the screen is asked for.
    StoreConsents(0, 1, 1);
    bool reported = false;
    // Both start as the opposite of what is expected, so the checks can pass only if the callback
    // really wrote them.
    bool analytics = true, advertising = false;
    game()->OnAnalyticsAdsConsentChanged.Subscribe([&](bool a, bool b) {
        reported = true;
        analytics = a;
        advertising = b;
    });
    game()->ShowGDPRFromOptions();
    EXPECT_EQ(ShownPanel(), "manage");
    EXPECT_TRUE(Find("GDPR/GDPRParent/GDPR2Panel/AnalyticsToggle/Off")->activeSelf());
    EXPECT_TRUE(Find("GDPR/GDPRParent/GDPR2Panel/AdvertisementToggle/On")->activeSelf());
    Tap(kAccept2);
    EXPECT_EQ(Stored(), "011") << "accepting untouched switches keeps the refusal";
    EXPECT_TRUE(reported);
    EXPECT_FALSE(analytics);
    EXPECT_TRUE(advertising);

    // From the settings' own entry: no callback is set, so nothing is called again.
    int before = GateReports();
    GDPRMain::EnableGdprPanel();
    // Analytics was stored as refused, so a single tap turns it on and the result is "111".
    Tap(kAnalyticsToggle);
    Tap(kAccept2);
    EXPECT_EQ(Stored(), "111");
    EXPECT_EQ(GateReports(), before);
}

TEST_F(ConsentFixture, TextsComeFromTheConsentTableWithTheGameName) {
    struct Case {
        const char* stored;
        const char* accept;
    };
    // With no stored choice the locale comes from the German environment and the text is English.
    // Japanese falls back to English as well, while Polish has its own text.
    const Case cases[] = {{"", "Accept and play"}, {"pl", "Akceptuję i gram"}, {"ja", "Accept and play"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the previous round's language along with everything else, so the first panel
        // opens again on launch.
        engine::PlayerPrefs::DeleteAll();
        if (*c.stored) engine::PlayerPrefs::SetString("selected-locale", c.stored);
        Launch();
        EXPECT_EQ(ui()->_gdpr1AcceptButton->text(), c.accept);
        EXPECT_NE(ui()->_gdpr1TopText->text().find("Shelfwick"), std::string::npos);
        for (auto* text : {ui()->_gdpr1Description.Get(), ui()->_gdpr2TopText.Get(), ui()->_ageChoiceLabel.Get(),
                           ui()->_analyticsToggleOff.Get(), ui()->_gdpr2BackButton.Get()})
            EXPECT_FALSE(text->text().empty()) << text->name();
    }
}

TEST_F(ConsentFixture, PartnerLinesAreBuiltOnceFromTheListWithLinksOnASecondLine) {
    // With all answers stored the launch does not open the screen, so the partner lists are not
    // built yet and can still be replaced below. On an open screen the new list would come too
    // late.
    StoreConsents(1, 1, 1);
    Launch();
    // The entry without a name is left out although it has an address. The flag picks the list:
    // true goes to analytics, false to advertising.
    main()->_partnersData = {
        {"", "https://nobody.example", true},
        {"Stats", "https://stats.example/privacy", true},
        {"Ads", "", false},
    };
    ui()->EnableGdprPanel(false);
    auto* analytics = ui()->_analyticsPartnersContent->transform();
    auto* advertising = ui()->_advertisementPartnersContent->transform();
    ASSERT_EQ(analytics->childCount(), 1);
    ASSERT_EQ(advertising->childCount(), 1);
    auto* stats = analytics->GetChild(0)->gameObject();
    EXPECT_EQ(stats->GetComponentInChildren<engine::Text>(true)->text(), "\xE2\x97\x8F Stats\nhttps://stats.example/privacy");
    // A line of text takes 45 units of height, so an entry with its address below the name is 90
    // high and one without is 45.
    EXPECT_EQ(stats->GetComponent<engine::RectTransform>()->sizeDelta(), glm::vec2(700.f, 90.f));
    auto* ads = advertising->GetChild(0)->gameObject();
    EXPECT_EQ(ads->GetComponentInChildren<engine::Text>(true)->text(), "\xE2\x97\x8F Ads");
    EXPECT_EQ(ads->GetComponent<engine::RectTransform>()->sizeDelta(), glm::vec2(700.f, 45.f));
    EXPECT_FLOAT_EQ(ui()->_layoutGroup->spacing, 35.f);

    // Showing the panels again must not append the same partners a second time.
    ui()->EnableGdprPanel(true);
    EXPECT_EQ(analytics->childCount(), 1) << "the lists are built once";
}

TEST_F(ConsentFixture, PolicyLinksOpenTheAddressesOfTheSettings) {
    std::vector<std::string> opened;
    // Takes the place of the real opener, so the addresses are recorded and no browser starts.
    engine::UrlOpener::SetHandlerForTests([&](const std::string& url) { opened.push_back(url); });
    Launch();
    Tap("GDPR/GDPRParent/GDPR1Panel/PrivacyPolicy");
    Tap("GDPR/GDPRParent/GDPR1Panel/TermsOfService");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://shelfwick.example/privacy",
                                                "https://shelfwick.example/terms"}));
    // Following a link is not an answer, so the screen has to stay open.
    EXPECT_TRUE(ScreenOpen());
}

TEST_F(ConsentFixture, AnUnattendedRunAnswersThroughTheScreensButtons) {
    struct Case {
        ConsentAutoAnswer::Answer answer;
        bool agePanel;
        const char* stored;
    };
    // Declining stores "001" with or without the age panel: both consents are refused, and the age
    // that the run enters is an adult's.
    const Case cases[] = {
        {ConsentAutoAnswer::Answer::Accept, false, "111"},
        {ConsentAutoAnswer::Answer::Decline, false, "001"},
        {ConsentAutoAnswer::Answer::Accept, true, "111"},
        {ConsentAutoAnswer::Answer::Decline, true, "001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer == ConsentAutoAnswer::Answer::Accept ? "accept" : "decline") +
                     (c.agePanel ? " from the age panel" : ""));
        engine::PlayerPrefs::DeleteAll();
        log.Clear();
        // Set before the launch, so that the screen already finds the answer when it opens.
        ConsentAutoAnswer::Set(c.answer);
        Launch();
        // Launch has stepped a single frame, so the screen can still be switched to the age panel
        // before the waiting time below.
        if (c.agePanel) {
            main()->TargetAge = 10;
            ui()->EnableGdprPanel(false);
            ASSERT_EQ(ShownPanel(), "age");
        }
        StepSeconds(5.f);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(GateReports(), 1);
        EXPECT_FALSE(ScreenOpen());
        // Shows that the answer came from pressing buttons and was not written straight into the
        // preferences.
        EXPECT_GT(log.Count("Consent answer: pressing"), 0);
        EXPECT_FALSE(game()->ShouldStart);
    }
}

TEST(ConsentAutoAnswerOption, ReadsTheProgramsFlag) {
    EXPECT_TRUE(ConsentAutoAnswer::SetFromOption("accept"));
    EXPECT_EQ(ConsentAutoAnswer::Get(), ConsentAutoAnswer::Answer::Accept);
    EXPECT_TRUE(ConsentAutoAnswer::SetFromOption("decline"));
    EXPECT_EQ(ConsentAutoAnswer::Get(), ConsentAutoAnswer::Answer::Decline);
    // An unknown word is refused and leaves the earlier choice in place, which is why "decline" is
    // set just before. An empty option is valid and switches the automatic answer off.
    EXPECT_FALSE(ConsentAutoAnswer::SetFromOption("maybe"));
    EXPECT_EQ(ConsentAutoAnswer::Get(), ConsentAutoAnswer::Answer::Decline);
    EXPECT_TRUE(ConsentAutoAnswer::SetFromOption(""));
    EXPECT_EQ(ConsentAutoAnswer::Get(), ConsentAutoAnswer::Answer::None);
}

// A desktop player answers without a mouse: the shown panel's main button has the focus.
TEST_F(ConsentFixture, TheKeyboardAnswersTheConsentScreenFromItsFocusedButton) {
    Launch();
    auto& events = world->GetSystem<engine::EventSystem>();
    auto& keyboard = world->GetSystem<engine::InputSystem>().keyboard();
    // The press needs a frame of its own to be noticed, and the key is let go before the next one,
    // or a repeated Tab would look like one long press.
    auto key = [&](engine::Key k) {
        keyboard.Press(k);
        Step();
        keyboard.Release(k);
        StepSeconds(0.2f);
    };
    EXPECT_EQ(events.currentSelectedGameObject(), Find(kAccept));
    EXPECT_EQ(ui()->focusedButton.Get(), Find(kAccept));
    key(engine::Key::DownArrow);
    EXPECT_EQ(events.currentSelectedGameObject(), Find(kManage));
    key(engine::Key::Enter);
    EXPECT_EQ(ShownPanel(), "manage");
    // Moving to the second panel is not yet an answer, so nothing may be stored.
    EXPECT_EQ(Stored(), "---");
    // The second panel: Tab reaches its accept button, Enter answers.
    for (int i = 0; i < 10 && events.currentSelectedGameObject() != Find(kAccept2); ++i) key(engine::Key::Tab);
    // The walk above gives up after ten presses. If it missed the button, the case stops here,
    // because Enter would then act on something else.
    ASSERT_EQ(events.currentSelectedGameObject(), Find(kAccept2));
    key(engine::Key::Enter);
    EXPECT_EQ(Stored(), "111");
    EXPECT_EQ(GateReports(), 1);
}

// Every partner of the list can be brought into its view with the mouse wheel, however many
// there are and however tall their lines.
TEST_F(ConsentFixture, EveryPartnerCanBeScrolledIntoView) {
    struct Case {
        const char* name;
        std::vector<PartnerData> partners;  // empty: the authored list
    };
    const Case cases[] = {
        {"authored", {}},
        {"long, with links",
         {{"One", "https://one.example", true}, {"Two", "https://two.example", true}, {"Three", "https://three.example", true},
          {"Four", "https://four.example", false}, {"Five", "https://five.example", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the screen closed during the launch, so the lists are first built from the
        // partners set below.
        StoreConsents(1, 1, 1);
        Launch();
        if (!c.partners.empty()) main()->_partnersData = c.partners;
        ui()->EnableGdprPanel(true);
        // Gives the panel frames to lay out its lines before they are measured.
        Step(2);
        ASSERT_EQ(ShownPanel(), "manage");
        auto* view = Find("GDPR/GDPRParent/GDPR2Panel/Partners")->GetComponent<engine::RectTransform>();
        auto& mouse = world->GetSystem<engine::InputSystem>().mouse();
        // The wheel acts on what lies under the mouse, so the mouse has to rest over the partner
        // view.
        mouse.SetPosition(PointerDriver::PointIn(view->gameObject()));
        auto bounds = [](engine::RectTransform* r) {
            // Scrolling moves the lines, so the layout is brought up to date before the corners
            // are read.
            engine::Canvas::ForceUpdateCanvases();
            glm::vec2 p[4];
            r->GetScreenCorners(p);
            return glm::vec2(std::min(p[0].y, p[1].y), std::max(p[0].y, p[1].y));  // bottom, top
        };
        std::vector<engine::RectTransform*> lines;
        for (auto* list : {ui()->_analyticsPartnersContent.Get(), ui()->_advertisementPartnersContent.Get()})
            for (auto* child : list->transform()->children())
                if (child->gameObject()->activeSelf()) lines.push_back(child->gameObject()->GetComponent<engine::RectTransform>());
        // One line per partner is expected, which holds only as long as every entry has a name,
        // since nameless ones get no line.
        const size_t expected = c.partners.empty() ? main()->_partnersData.size() : c.partners.size();
        ASSERT_EQ(lines.size(), expected);
        for (auto* line : lines) {
            SCOPED_TRACE(line->gameObject()->name());
            auto inView = [&] {
                const glm::vec2 v = bounds(view), l = bounds(line);
                // The whole line has to fit, with half a pixel allowed for rounding. In a view
                // from 100 to 300, a line whose bottom is at 99.6 counts as visible and one at
                // 99.4 does not.
                return l.x >= v.x - 0.5f && l.y <= v.y + 0.5f;
            };
            // The wheel only ever turns one way, so the lines must be visited in the order they
            // appear on screen. Forty notches limit the search, so a line that cannot be reached
            // fails the check and does not loop forever.
            for (int notch = 0; notch < 40 && !inView(); ++notch) {
                mouse.Scroll({0.f, -1.f});
                Step();
            }
            EXPECT_TRUE(inView());
        }
    }
}

// After the consent a first launch shows the welcome message; its button woke inside the hidden
// view and must show fully coloured now.
TEST_F(ConsentFixture, TheWelcomeButtonIsFullyColouredWhenItShows) {
    Launch();
    Tap(kAccept);
    // The game has to start after the consent before the welcome screen comes up, and the button's
    // colour needs time to settle.
    StepSeconds(2.f);
    auto* confirm = Find("UI/WelcomeScreen/ConfirmButton");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->activeInHierarchy());
    auto* button = confirm->GetComponent<engine::Selectable>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Normal);
    // The state and the drawn colour are checked apart, because a button can already be in its
    // normal state while its graphic still carries an earlier tint.
    const engine::Color tint = button->targetGraphic->tint;
    EXPECT_EQ(tint.a, 1.f);
    EXPECT_EQ(tint.r, 1.f);
}
