/*
 * Checks the module that stores three consent answers as preferences and tells the game once when
 * they are filled in. The completion callback fires either at start-up, when the three keys
 * already exist, or from HandleConsents, and is cleared after that one call. It is static, so the
 * fixture sets it before each test and removes it afterwards. A module's start-up work runs when
 * the world is stepped, not when it is created.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/monetisation/consent/GDPRMain.h"
#include "game/monetisation/consent/NativeMessages/Messages.h"
#include "game/monetisation/consent/NativeMessages/NativeMessagesEvents.h"
#include "support/DataDirScope.h"

namespace {

// The consent module alone on an object, with a counting completion callback.
struct GDPRMainTest : ::testing::Test {
    DataDirScope data;
    engine::World world;
    engine::LogCapture log;
    int calls = 0;

    GDPRMainTest() { GDPRMain::SetOnFilledConsentsAction([this] { ++calls; }); }
    // The callback captures this fixture but is stored statically, so it would outlive it;
    // clearing it keeps a later call from reaching a destroyed object.
    ~GDPRMainTest() override { GDPRMain::_onFilledConsentsAction = nullptr; }

    GDPRMain* Module() { return engine::GameObject::Create("GDPR")->AddComponent<GDPRMain>(); }
};

}  // namespace

TEST_F(GDPRMainTest, StoredAnswersCallTheCallbackOnceAtStart) {
    struct Case {
        const char* name;
        bool analytics, advertisement, age;
        int calls;
    };
    // Having the key is what counts, not its value: each answer is stored as 0, a refusal, and
    // three refusals still complete the set.
    const Case cases[] = {
        {"all three", true, true, true, 1},
        {"age missing", true, true, false, 0},
        {"analytics missing", false, true, true, 0},
        {"none", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        if (c.analytics) engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 0);
        if (c.advertisement) engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 0);
        if (c.age) engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 0);
        calls = 0;
        // The first case uses up the callback, so without a new one the zeros expected later would
        // prove nothing.
        GDPRMain::SetOnFilledConsentsAction([this] { ++calls; });
        Module();
        // Three frames, so that a call repeated every frame would push the count past 1.
        world.StepFrames(3, 1.f / 60.f);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(GDPRMainTest, HandleConsentsStoresCallsOnceAndLogsWithoutAScreenToHide) {
    GDPRMain* module = Module();
    // Lets start-up pass with nothing stored, so the one call counted below can come only from
    // HandleConsents.
    world.Step(1.f / 60.f);
    module->HandleConsents(true, false, true);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANALYTICS_CONSENT", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ADVERTISEMENT_CONSENT", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("APPROPRIATE_AGE", -1), 1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.CountLevel(engine::LogLevel::Warning), 3);
    std::vector<std::string> warnings;
    for (auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
    // The answers are logged in the reverse of the parameter order: age, advertisement, analytics.
    EXPECT_EQ(warnings, (std::vector<std::string>{"APPROPRIATE_AGE: True", "ADVERTISEMENT_CONSENT: False",
                                                  "ANALYTICS_CONSENT: True"}));

    // With the callback spent, the answers are still stored: analytics goes from 1 to 0.
    module->HandleConsents(false, false, true);
    EXPECT_EQ(calls, 1) << "the callback is cleared after its one call";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANALYTICS_CONSENT", -1), 0);
}

TEST_F(GDPRMainTest, HandleConsentsHidesTheScreenRoot) {
    GDPRMain* module = Module();
    auto* root = engine::GameObject::Create("Screen", module->transform());
    engine::GameObject::Create("Other", module->transform());
    module->HandleConsents(true, true, true);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(GDPRMainTest, ConsentReadsNeedTheKeyAndTheValueOne) {
    EXPECT_FALSE(GDPRMain::IsAnalyticsConsent());
    // Any value but 1 reads as no consent, even a non-zero one such as 2.
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 2);
    EXPECT_FALSE(GDPRMain::IsAnalyticsConsent());
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    EXPECT_TRUE(GDPRMain::IsAnalyticsConsent());
    engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
    EXPECT_TRUE(GDPRMain::IsPlayerInAppropriateAge());
    EXPECT_FALSE(GDPRMain::IsAdvertisementConsent());
}

TEST(GDPRMainCountries, TheTwentySevenMemberCodesMatchExactly) {
    for (const char* code : {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "GR", "ES", "NL", "IE",
                             "LT", "LU", "MT", "DE", "PL", "PT", "RO", "SE", "SK", "SI", "HU", "IT", "LV"})
        EXPECT_TRUE(GDPRMain::IsEuropeanUnionMember(code)) << code;
    // Near misses: lower case, three letters, the empty string, and EL, which the EU itself uses
    // for Greece while the list has GR.
    for (const char* code : {"de", "GB", "US", "NO", "CH", "EL", "", "DEU"})
        EXPECT_FALSE(GDPRMain::IsEuropeanUnionMember(code)) << code;
}

TEST_F(GDPRMainTest, PartnersListIsACopy) {
    GDPRMain* module = Module();
    module->_partnersData = {{"A", "", true}};
    auto list = module->GetPartnersDataList();
    list.push_back({"B", "", false});
    EXPECT_EQ(module->_partnersData.size(), 1u);
    EXPECT_FALSE(module->CanHandleATTPopup());
}

TEST_F(GDPRMainTest, NativeMessagesOnlyLogOnThisPlatform) {
    auto& messages = NativeMessages::Messages::Instance();
    messages.ShowDialog("t", "m", "yes", "no");
    messages.ShowMessage("t", "m", "ok");
    messages.HideAllPopUps();
    EXPECT_EQ(log.Count("Native Messages not supported on this platform!"), 3);
    auto* events = NativeMessages::Messages::Events();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->gameObject()->name(), "NativeMessages");
    EXPECT_EQ(NativeMessages::Messages::Events(), events) << "one object per world";
}
