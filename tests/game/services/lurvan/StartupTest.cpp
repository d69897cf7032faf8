/*
 * Runs the SDK's start-up against a loopback HTTP server and checks which configuration ends up in
 * use: the downloaded one, the stored backup or none. A test registers a response, starts the
 * server, points a new SdkScope at it and lets RunAttempt step frames until the completion event
 * reports the outcome. The SDK's state is static, so listeners and backups are set up after the
 * scope, whose constructor resets that state and brings its own data folder. The last tests cover
 * the persistent downloader object and the metadata lookups, which need no server.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/ads/AdsManager.h"
#include "game/services/lurvan/ads/LurvanAdsManager.h"
#include "game/services/lurvan/config/ConfigurationBackup.h"
#include "LurvanTestScope.h"

namespace {

using namespace lurvan;

// Equal to the app_id in kGoodConfig, which lets a test compare Lurvan::AppKey() with it after
// start-up.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// The "/config" part comes from the configuration_server setting that SdkScope writes; the SDK
// adds the key and the file name.
const std::string kConfigPath = std::string("/config/") + kKey + "/config.json";

// A configuration server on loopback. Each test serves the document it needs at the game's
// configuration address.
class LurvanStartupTest : public ::testing::Test {
protected:
    void Serve(int status, std::string body) { server.Serve(kConfigPath, status, std::move(body)); }
    void StartServer() { server.Start(); }

    // Runs one configuration attempt on the headless loop; returns the reported outcome.
    std::optional<bool> RunAttempt(lurvantest::SdkScope& scope, const std::string& key = kKey, bool debug = false) {
        // Stays empty until the event fires, which keeps "not reported yet" apart from a reported
        // failure.
        std::optional<bool> outcome;
        Lurvan::OnInitializationCompleted.Subscribe([&](bool ok) { outcome = ok; });
        // Initialize returns false even for an attempt that later succeeds; the real result comes
        // only through the event.
        EXPECT_FALSE(Lurvan::Initialize(key, debug));
        EXPECT_FALSE(outcome.has_value()) << "the outcome never arrives inside Initialize";
        // The download advances only while frames are stepped, and StepUntil gives up after 15
        // real seconds, so a lost event fails the test instead of hanging it.
        EXPECT_TRUE(scope.StepUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    // As a fixture member it outlives the SdkScope in a test's body, so the server is still there
    // while the SDK is torn down.
    testsupport::LoopbackHttpServer server;
    engine::LogCapture cap;
};

TEST_F(LurvanStartupTest, GoodConfigurationIsDownloadedParsedAndBackedUp) {
    Serve(200, lurvantest::kGoodConfig);
    StartServer();
    lurvantest::SdkScope scope(server.Url(""));
    std::vector<std::string> order;
    Lurvan::OnContentDownloaded.Subscribe([&] { order.push_back("content"); });
    Lurvan::OnCrossPromoReady.Subscribe([&] { order.push_back("crosspromo"); });
    // The flags are read inside the callback, so the expected text "completed:initialized+ads"
    // proves that both the facade and the ads manager are ready before listeners hear of it.
    Lurvan::OnInitializationCompleted.Subscribe([&](bool) {
        order.push_back(std::string("completed:") + (Lurvan::Initialized() ? "initialized" : "not") +
                        (LurvanAdsManager::Initialized() ? "+ads" : ""));
    });

    EXPECT_EQ(RunAttempt(scope), true);
    EXPECT_EQ(server.Hits(kConfigPath), 1);
    EXPECT_TRUE(cap.Contains("Downloading from: " + server.Url(kConfigPath)));
    // The backup is compared with the served text character by character, so it must be the raw
    // document and not a rewritten one.
    EXPECT_EQ(ConfigurationBackup::GetLastSavedConfig(), lurvantest::kGoodConfig);
    EXPECT_TRUE(Lurvan::Initialized());
    EXPECT_EQ(Lurvan::AppKey(), kKey);
    EXPECT_TRUE(Lurvan::IsContentManagerReady());
    // With nothing to download the content events come first, inside the start-up step.
    EXPECT_EQ(order, (std::vector<std::string>{"content", "crosspromo", "completed:initialized+ads"}));
    EXPECT_TRUE(cap.Contains("successfully initialized"));
    EXPECT_TRUE(cap.Contains("LurvanAdsManagers successfully initialized"));
    EXPECT_TRUE(cap.Contains("\"app_id\": \"0123456789abcdef0123456789abcdef\"")) << "the document is logged back as JSON";
    EXPECT_EQ(Lurvan::GetMetadataValue<int>("checkouts_for_interstitial", 0), 3);
    EXPECT_TRUE(AdsManager::Initialized());
    EXPECT_EQ(scope.Ads().InitializeCalls(), 1) << "the advertising service starts once the attempt has ended";
}

TEST_F(LurvanStartupTest, FailedOrUnusableDownloadsFallBackToTheBackup) {
    // Each of these ends the download or its document as unusable; the stored backup is used and
    // stays exactly as it was.
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The failures come at different stages: an HTTP error status, text that is not JSON, a value
    // of the wrong JSON type, a weight of "abc" that is no number, and a body of over 9 MiB.
    const Case cases[] = {
        {"404", 404, "not found"},
        {"500", 500, "server error"},
        {"malformed document", 200, "{\"app_id\": "},
        {"number where text belongs", 200, R"({"app_id": "x", "config_ts": 5})"},
        {"document that does not parse", 200,
         lurvantest::ConfigWithMeta("", R"({"network_id": "1", "type_id": "1", "network_iid": "N", "type_iid": "interstitial", "weight": "abc"})")},
        {"oversized body", 200, "{\"app_id\": \"" + std::string(9 * 1024 * 1024, 'x') + "\"}"},
    };
    // The key "from" occurs in none of the served bodies, so reading "backup" from it proves which
    // document was used.
    const std::string backup = lurvantest::ConfigWithMeta(R"({"key": "from", "value": "backup"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, declared before the scope so that it is destroyed after
        // it.
        testsupport::LoopbackHttpServer caseServer;
        caseServer.Serve(kConfigPath, c.status, c.body);
        caseServer.Start();
        lurvantest::SdkScope scope(caseServer.Url(""));
        // Must follow the scope, which switches to a new data folder, and precede the attempt that
        // reads it.
        ConfigurationBackup::SubmitConfig(backup);
        // The capture belongs to the fixture and spans the whole loop; without clearing it,
        // messages from an earlier case could satisfy this one.
        cap.Clear();
        EXPECT_EQ(RunAttempt(scope), true);
        EXPECT_TRUE(cap.Contains("Couldn't download config file, trying to reach a backup"));
        EXPECT_EQ(Lurvan::GetMetadataValueRaw("from"), "backup");
        EXPECT_EQ(ConfigurationBackup::GetLastSavedConfig(), backup);
        EXPECT_TRUE(Lurvan::Initialized());
        if (c.status >= 400) {
            EXPECT_TRUE(cap.Contains("error occurred while downloading: HTTP error " + std::to_string(c.status)));
        }
    }
}

TEST_F(LurvanStartupTest, StalledServerTimesOutAndUsesTheBackup) {
    server.ServeStalled(kConfigPath);
    StartServer();
    // The limit of 0.5 seconds is far below the 15 that StepUntil waits, so the SDK's own timeout
    // ends the attempt.
    lurvantest::SdkScope scope(server.Url(""), /*totalTimeout=*/0.5);
    ConfigurationBackup::SubmitConfig(lurvantest::kGoodConfig);
    EXPECT_EQ(RunAttempt(scope), true);
    EXPECT_TRUE(cap.Contains("error occurred while downloading: "));
    EXPECT_TRUE(cap.Contains("Couldn't download config file, trying to reach a backup"));
    EXPECT_TRUE(Lurvan::Initialized());
}

TEST_F(LurvanStartupTest, WithoutDownloadOrBackupTheSdkStillCompletesUnmediated) {
    Serve(404, "nope");
    StartServer();
    lurvantest::SdkScope scope(server.Url(""));

    // Requests before the attempt ends fail: the ads manager has not started yet.
    bool failed = false;
    EXPECT_FALSE(LurvanAdsManager::ShowInterstitial(nullptr, [&] { failed = true; }, "gameover"));
    EXPECT_FALSE(LurvanAdsManager::ShowRewardedVideo(nullptr, nullptr));
    EXPECT_TRUE(cap.Contains("Ads Manager is not initialized!"));

    // Failure is still reported through the event, so listeners are not left waiting when there is
    // no configuration.
    EXPECT_EQ(RunAttempt(scope), false);
    EXPECT_TRUE(cap.Contains("couldn't download any config. default behaviour is enabled."));
    EXPECT_TRUE(cap.Contains("lurvan plugin is not initialized! Call Lurvan.Initialize first."));
    EXPECT_FALSE(Lurvan::Initialized());
    EXPECT_FALSE(LurvanAdsManager::Initialized());
    // The plain ads manager starts even though the mediated one does not, which is what makes the
    // requests below possible.
    EXPECT_TRUE(AdsManager::Initialized());
    EXPECT_EQ(Lurvan::AppKey(), "");
    EXPECT_FALSE(Lurvan::HasMetadataKey("checkouts_for_interstitial"));
    EXPECT_TRUE(ConfigurationBackup::GetLastSavedConfig().empty()) << "nothing is written back";

    // Ad requests take the unmediated path: the adapter is asked directly once pacing allows.
    scope.StepUntil([&] { return scope.Ads().IsInitialized() && scope.Ads().IsLoaded("Interstitial_Android"); });
    // The pause between interstitials runs on game time, so 61 seconds pass here without real
    // waiting.
    scope.StepSeconds(61.f);
    cap.Clear();
    EXPECT_TRUE(LurvanAdsManager::ShowInterstitial(nullptr, nullptr, "anywhere"));
    EXPECT_TRUE(cap.Contains("LurvanAdsManager is not initialized!"));
    EXPECT_GE(LurvanAdsManager::GetInterstitialTimeLeftToShow("gameover"), 59.f) << "paced by \"gameover\"";
    // The pause is kept under "gameover" although the ad was requested for "anywhere"; a placement
    // without a pause of its own answers -1.
    EXPECT_EQ(LurvanAdsManager::GetInterstitialTimeLeftToShow("anywhere"), -1.f);
}

TEST_F(LurvanStartupTest, UnreadableBackupIsAFailure) {
    Serve(500, "down");
    StartServer();
    lurvantest::SdkScope scope(server.Url(""));
    ConfigurationBackup::SubmitConfig("{broken");
    EXPECT_EQ(RunAttempt(scope), false);
    EXPECT_TRUE(cap.Contains("parse error"));
    // A backup that cannot be parsed is left in place, neither erased nor replaced.
    EXPECT_EQ(ConfigurationBackup::GetLastSavedConfig(), "{broken");
}

TEST_F(LurvanStartupTest, DebugModeFetchesTheGivenAddressUnchanged) {
    server.Serve("/debug/any.json", 200, lurvantest::kGoodConfig);
    StartServer();
    lurvantest::SdkScope scope(server.Url(""));
    // In debug mode the first argument is a full address instead of a key, so neither the
    // configuration server nor the file name is added.
    EXPECT_EQ(RunAttempt(scope, server.Url("/debug/any.json"), true), true);
    EXPECT_TRUE(Lurvan::DebugMode());
    EXPECT_EQ(server.Hits("/debug/any.json"), 1);
    // Debug mode also takes content from content_server_test, hence "/cdn-test" instead of "/cdn".
    EXPECT_EQ(Lurvan::GetUrlFromFilePath("a/b.png"), server.Url("/cdn-test/a/b.png"));
}

TEST_F(LurvanStartupTest, ASecondInitializeNeitherStartsAgainNorLosesTheFirstListener) {
    Serve(200, lurvantest::kGoodConfig);
    StartServer();
    lurvantest::SdkScope scope(server.Url(""));
    int completions = 0;
    Lurvan::OnInitializationCompleted.Subscribe([&](bool) { ++completions; });
    EXPECT_FALSE(Lurvan::Initialize(kKey, false));
    EXPECT_FALSE(Lurvan::Initialize(kKey, false));
    EXPECT_TRUE(scope.StepUntil([&] { return completions > 0; }));
    // Another second of frames gives a second completion or request time to show up before the
    // counts are checked.
    scope.StepSeconds(1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.Hits(kConfigPath), 1);
    EXPECT_TRUE(Lurvan::Initialized());
}

TEST_F(LurvanStartupTest, ThePersistentDownloaderIsOneObjectRecreatedWhenDestroyed) {
    lurvantest::SdkScope scope;
    LurvanDataDownloader* first = Lurvan::DataDownloader();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name(), "[LurvanDataDownloader]");
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(Lurvan::DataDownloader(), first);
    scope.World().DestroyAllExceptPersistent();
    EXPECT_EQ(Lurvan::DataDownloader(), first) << "it survives scene changes";
    // From here on `first` dangles and must not be used. The new object may get the same address,
    // so the test checks that it is alive rather than that the pointers differ.
    engine::DestroyImmediate(first->gameObject());
    LurvanDataDownloader* second = Lurvan::DataDownloader();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsAlive());
}

TEST(LurvanMetadata, ReadsConvertsAndUpdatesTheRemoteTuning) {
    lurvantest::SdkScope scope;
    // Created after the scope so that set-up messages are not captured; the check for zero lines
    // below depends on it.
    engine::LogCapture cap;
    EXPECT_FALSE(Lurvan::HasMetadataKey("n"));
    EXPECT_EQ(Lurvan::GetMetadataValue<int>("n", 7), 7);
    EXPECT_EQ(Lurvan::AppKey(), "");
    // Without a configuration there is nowhere to store the value, so it is dropped without a log
    // line.
    Lurvan::SetMetadataValue("n", "1");
    EXPECT_FALSE(Lurvan::HasMetadataKey("n"));
    EXPECT_EQ(cap.Lines().size(), 0u);

    ASSERT_TRUE(lurvantest::StartWithDocument(lurvantest::ConfigWithMeta(
        R"({"key": "dup", "value": "1"}, {"key": "dup", "value": "2"}, {"key": "spaced", "value": " 12 "},
           {"key": "half", "value": "1.5"}, {"key": "empty", "value": ""}, {"key": "word", "value": "abc"},
           {"key": "big", "value": "99999999999"})")));
    cap.Clear();
    // Of two entries with the same key the first one wins, so the answer is 1 and not 2.
    EXPECT_EQ(Lurvan::GetMetadataValue<int>("dup", 0), 1);
    EXPECT_EQ(Lurvan::GetMetadataValue<int>("spaced", 0), 12);
    EXPECT_FALSE(Lurvan::HasMetadataKey("DUP")) << "keys are case-sensitive";
    EXPECT_EQ(cap.Lines().size(), 0u);
    // Conversion is strict: "1.5" is not cut to 1, an empty value is not 0, and 99999999999 is
    // beyond the int maximum of 2147483647. Each gives the caller's default and logs an error.
    for (const char* key : {"half", "empty", "word", "big"}) {
        SCOPED_TRACE(key);
        cap.Clear();
        EXPECT_EQ(Lurvan::GetMetadataValue<int>(key, -5), -5);
        EXPECT_TRUE(cap.Contains("GetMetadataValue converting error: "));
    }
    Lurvan::SetMetadataValue("dup", "3");
    EXPECT_EQ(Lurvan::GetMetadataValueRaw("dup"), "3");
    Lurvan::SetMetadataValue("new", "4");
    EXPECT_EQ(Lurvan::GetMetadataValue<int>("new", 0), 4);
    // An unknown key is appended to the loaded configuration's metadata, so it is found at the end
    // of the list.
    EXPECT_EQ(Lurvan::CurrentConfiguration()->Metadata->back().Key, "new");
}

}  // namespace
