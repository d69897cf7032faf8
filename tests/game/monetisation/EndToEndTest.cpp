/*
 * Runs the main scene with its services against a local HTTP server and checks what ends up in the
 * save file and in the event log. The server is started first, then the assets are pointed at it,
 * the data directory is set up and the consent answers are stored, and only then is the scene
 * loaded. One test accepts consent and goes through a checkout, a rewarded video and a purchase.
 * The other declines and expects an empty event log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/sdk/ServicesEventLog.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/views/AnimatedView.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/monetisation/AnalyticsManager.h"
#include "game/monetisation/Purchaser.h"
#include "game/monetisation/MonetisationSettings.h"
#include "game/services/lurvan/LurvanTestScope.h"
#include "support/DataDirScope.h"
#include "support/LoopbackHttpServer.h"
#include "support/PointerDriver.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
// Used both in the settings and in the path the server answers on. The two must match, or the
// library's request would not find the document.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// The game's own assets, with the services' settings pointing at a loopback configuration server.
class LoopbackAssets {
public:
    // Links the real assets into a temporary root, so nothing is copied or changed. Settings has
    // to be a real directory with links to its files, because writing services.json through a
    // linked directory would overwrite the game's own file.
    explicit LoopbackAssets(const std::string& server) {
        const fs::path real = SUPERMARKET_ASSETS_DIR;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "Settings") fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename().string());
        fs::create_directories(dir_ / "Settings");
        for (const auto& entry : fs::directory_iterator(real / "Settings"))
            if (entry.path().filename() != "services.json") fs::create_symlink(entry.path(), dir_ / "Settings" / entry.path().filename().string());
        std::ifstream in(real / "Settings" / "services.json");
        // Starts from the real settings and replaces three fields, so the remaining values stay as
        // the game has them.
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["configuration_server"] = server + "/config";
        settings["content_server"] = server + "/cdn";
        settings["application_key"] = kKey;
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the reloads below read it.
        std::ofstream(dir_ / "Settings" / "services.json") << settings.dump();
        // The root must change before the two reloads, which would otherwise read the previous
        // settings again.
        engine::Resources::SetAssetsRoot(dir_.path());
        lurvan::LurvanSettings::Reload();
        MonetisationSettings::Reload();
    }
    ~LoopbackAssets() {
        // Puts the default root back and reloads, so that later tests do not keep the loopback
        // addresses. The temporary directory is a member and goes away only after this body has
        // run.
        engine::Resources::SetAssetsRoot({});
        lurvan::LurvanSettings::Reload();
        MonetisationSettings::Reload();
    }

private:
    TempDir dir_;
};

// A fresh run of the services: their static state cleared and the consent answered as stored.
void FreshServicesWithConsent(bool yes) {
    lurvantest::ResetSdk();
    AnalyticsManager::ResetStatics();
    Purchaser::ResetStatics();
    // The answers must be in the preferences before the scene is loaded. Both tests call this
    // after creating their data directory and before building the world.
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", yes ? 1 : 0);
    engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", yes ? 1 : 0);
    engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
}

// Returns the content of the readable slot written last, or null when there is none.
nlohmann::json NewestSlot(const fs::path& dir) {
    nlohmann::json newest;
    fs::file_time_type newestTime{};
    for (const char* name : DataSaver::saveNames) {
        std::error_code ec;
        auto t = fs::last_write_time(dir / name, ec);
        // A missing slot sets ec and is passed over. The null check lets the first readable slot
        // in whatever its time is, and with equal times the later name wins.
        if (ec || (!newest.is_null() && t < newestTime)) continue;
        std::ifstream in(dir / name);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        // Parsing without exceptions gives a discarded value for broken text. Skipping it before
        // newestTime is updated lets an older readable slot still be returned.
        if (j.is_discarded()) continue;
        newest = j;
        newestTime = t;
    }
    return newest;
}

TEST(MonetisationEndToEnd, ConsentAdvertsRewardsAndAPurchaseReachTheSave) {
    testsupport::LoopbackHttpServer server;
    server.Serve(std::string("/config/") + kKey + "/config.json", 200,
                 lurvantest::ConfigWithMeta(R"({"key": "checkouts_for_interstitial", "value": "1"},
                                               {"key": "interstitial_first_boot", "value": "0"})"));
    // Started before the assets are made, because they take the server's URL.
    server.Start();
    LoopbackAssets assets(server.Url(""));
    engine::Random::InitState(3);
    DataDirScope data;
    FreshServicesWithConsent(true);
    {
        // The world lives in an inner block so that it is shut down and destroyed before the save
        // and the log are read.
        engine::World world;
        PointerDriver pointer(world);
        auto loaded = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        auto& ads = *world.GetSystem<engine::AdsSystem>().Desktop();
        // The services library starts behind the consent, with the configuration from the server.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The configuration arrives over a real connection, so the limit is wall-clock time, not
        // game time. The short sleep gives the server and the request time to run between steps.
        while (!(lurvan::Lurvan::Initialized() && ads.IsLoaded("Interstitial_Android") && ads.IsLoaded("Rewarded_Android"))) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            pointer.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Later checks add to these amounts, so they do not depend on what a new game starts with.
        const float dollars = DataSaver::Instance->GetDollars();
        const int premium = DataSaver::Instance->GetPremium();

        // A completed checkout brings the interstitial the remote pace asks for.
        GameManager::Instance->OnCheckoutCompleted(12.f, nullptr);
        EXPECT_TRUE(ads.IsShowing());
        // Long enough for the advert to finish, so that it does not block the video offer below.
        pointer.StepSeconds(4.f);
        EXPECT_FALSE(ads.IsShowing());

        // The bank's video offer, tapped on screen, pays its dollars after the video.
        auto* bank = engine::GameObject::Find("BankPage");
        ASSERT_NE(bank, nullptr);
        // Shown without its opening animation, so that Item8 is already in its place when it is
        // tapped.
        bank->GetComponent<engine::AnimatedView>()->InstantShow();
        pointer.Step(2);
        ASSERT_TRUE(engine::GameObject::Find("Item8"));
        pointer.Tap(engine::GameObject::Find("Item8"));
        EXPECT_TRUE(ads.IsShowing());
        pointer.StepSeconds(4.f);
        // The 12 dollars of the checkout and the 100 dollars of the video, on top of the starting
        // amount.
        EXPECT_FLOAT_EQ(DataSaver::Instance->GetDollars(), dollars + 12.f + 100.f);

        // A premium pack bought through the test store.
        pointer.Tap(engine::GameObject::Find("Item0"));
        pointer.StepSeconds(1.f);
        EXPECT_EQ(DataSaver::Instance->GetPremium(), premium + 250);
        engine::Application::Shutdown(world);
    }
    nlohmann::json slot = NewestSlot(data.path());
    ASSERT_FALSE(slot.is_null());
    // Read from the file, so this shows that the pack of 250 was saved and not only held in
    // memory. A lower bound is used because the starting premium is added to it.
    EXPECT_EQ(slot["PlayerData"]["Player"]["Premium"].get<int>() >= 250, true);
    const std::string events = engine::ServicesEventLog::ReadAll();
    EXPECT_NE(events.find("PURCHASE_com.Vqe.kelvarnworks.premium_250"), std::string::npos);
    EXPECT_NE(events.find("\"kind\":\"business\""), std::string::npos);
    EXPECT_EQ(events.find("receipt"), std::string::npos) << "receipts stay out of the analytics log";
    // The library's state is static and outlives the world, so it is cleared for the next test.
    lurvantest::ResetSdk();
}

TEST(MonetisationEndToEnd, WithConsentDeclinedNoEventLineIsWritten) {
    testsupport::LoopbackHttpServer server;
    server.Serve(std::string("/config/") + kKey + "/config.json", 200, lurvantest::ConfigWithMeta(""));
    server.Start();
    LoopbackAssets assets(server.Url(""));
    DataDirScope data;
    FreshServicesWithConsent(false);
    {
        engine::World world;
        PointerDriver pointer(world);
        auto loaded = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        pointer.StepSeconds(3.f);
        // A day start and a checkout are both made on purpose, so that there is something that
        // could have been logged.
        AnalyticsManager::ReportDayStart(2);
        GameManager::Instance->OnCheckoutCompleted(5.f, nullptr);
        pointer.StepSeconds(1.f);
        engine::Application::Shutdown(world);
    }
    // Read after the shutdown, so a line written while closing would be caught too. The log must
    // be completely empty, without even a start-up entry.
    EXPECT_EQ(engine::ServicesEventLog::ReadAll(), "");
    lurvantest::ResetSdk();
}

}  // namespace
