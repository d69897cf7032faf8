#pragma once
// A fresh run of the services SDK for one test: its own data folder, a settings file pointing
// the servers at a loopback HTTP server, a headless world, and the SDK's static state cleared.
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/storage/Resources.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/ads/AdsManager.h"
#include "game/services/lurvan/ads/AdsNetworkSdkAdapter.h"
#include "game/services/lurvan/ads/LurvanAdsManager.h"
#include "game/services/lurvan/core/LurvanSettings.h"
#include "support/DataDirScope.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace lurvantest {

inline void ResetSdk() {
    lurvan::Lurvan::ResetState();
    lurvan::LurvanAdsManager::ResetState();
    lurvan::AdsManager::ResetState();
    lurvan::AdsNetworkSdkAdapter::ResetStaticSettings();
}

class SdkScope {
public:
    // `serverBase` is where the configuration and content servers point (a loopback address).
    explicit SdkScope(const std::string& serverBase = "http://127.0.0.1:9", double totalTimeout = 30.0) {
        std::filesystem::create_directories(assets_.path() / "Settings");
        std::ofstream(assets_.path() / "Settings" / "services.json")
            << "{\"configuration_server\": \"" << serverBase << "/config\", "
            << "\"content_server\": \"" << serverBase << "/cdn\", "
            << "\"content_server_test\": \"" << serverBase << "/cdn-test\", "
            << "\"application_key\": \"0123456789abcdef0123456789abcdef\", "
            << "\"ad_network_name\": \"AdsNetworkSdk\", \"ad_network_analytics_name\": \"ads_network_sdk\", "
            << "\"ad_game_id\": \"1234567\", \"ad_test_mode\": false, "
            << "\"privacy_policy_url\": \"https://example.invalid/privacy\", "
            << "\"connect_timeout_seconds\": 2, \"total_timeout_seconds\": " << totalTimeout << "}";
        engine::Resources::SetAssetsRoot(assets_.path());
        lurvan::LurvanSettings::Reload();
        ResetSdk();
        engine::Random::InitState(12345);
        world_ = std::make_unique<engine::World>();
    }
    ~SdkScope() {
        ResetSdk();
        world_.reset();
        engine::Random::ClearInjected();
        engine::Resources::SetAssetsRoot({});
        lurvan::LurvanSettings::Reload();
    }

    engine::World& World() { return *world_; }
    engine::DesktopAdsSdk& Ads() { return *world_->GetSystem<engine::AdsSystem>().Desktop(); }
    const std::filesystem::path& DataDir() const { return data_.path(); }

    // Steps frames of `dt` game seconds until the predicate holds, giving the loopback server real
    // time to answer; false when it never held within the real-time limit.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.02f, double realLimitSeconds = 15.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world_->Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps game time on the fake clock without real waiting.
    void StepSeconds(float seconds, float dt = 0.1f) { world_->StepSeconds(seconds, dt); }

private:
    DataDirScope data_;
    TempDir assets_;
    std::unique_ptr<engine::World> world_;
};

// Configuration documents as the server writes them.
inline const char* kGoodConfig = R"({
  "app_id": "0123456789abcdef0123456789abcdef",
  "config_ts": "100", "adn_ts": "101", "cdn_ts": "102", "meta_ts": " 103 ",
  "networks": [
    {"network_id": "1", "type_id": "1", "network_iid": "AdsNetworkSdk", "type_iid": "interstitial", "weight": "0.5"},
    {"network_id": "1", "type_id": "2", "network_iid": "AdsNetworkSdk", "type_iid": "video", "weight": "1"}
  ],
  "content": [],
  "meta": [
    {"key": "show_type", "value": "1"},
    {"key": "checkouts_for_interstitial", "value": "3"}
  ]
})";

inline std::string ConfigWithMeta(const std::string& metaItems, const std::string& networks =
    R"({"network_id": "1", "type_id": "1", "network_iid": "AdsNetworkSdk", "type_iid": "interstitial", "weight": "1"},
       {"network_id": "1", "type_id": "2", "network_iid": "AdsNetworkSdk", "type_iid": "video", "weight": "1"})",
                                 const std::string& content = "") {
    return std::string(R"({"app_id": "key", "config_ts": "1", "adn_ts": "1", "cdn_ts": "1", "meta_ts": "1", "networks": [)") +
           networks + "], \"content\": [" + content + "], \"meta\": [" + metaItems + "]}";
}

// Runs the facade's start-up step directly with a document, as a finished download would.
inline bool StartWithDocument(const std::string& text) {
    lurvan::ConfigurationJson document;
    std::string error;
    if (!lurvan::ConfigurationJson::Read(text, document, error)) return false;
    bool reported = false, result = false;
    auto token = lurvan::Lurvan::OnInitializationCompleted.Subscribe([&](bool ok) {
        reported = true;
        result = ok;
    });
    lurvan::Lurvan::OnConfigurationDownloaded({true, document});
    lurvan::Lurvan::OnInitializationCompleted.Unsubscribe(token);
    return reported && result;
}

}  // namespace lurvantest
