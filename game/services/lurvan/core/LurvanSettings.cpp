/*
 * Reads the service settings from a JSON resource on first use and serves them through static
 * getters. All getters share one settings object, which Reload overwrites in place. A missing
 * file, broken JSON or a value of the wrong type is not fatal: the texts concerned stay empty,
 * test mode stays off and the time-outs keep their defaults.
 */
#include "game/services/lurvan/core/LurvanSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace lurvan {
namespace {

struct ServiceSettings {
    std::string configurationServer;
    std::string contentServer;
    std::string contentServerTest;
    std::string applicationKey;
    std::string adNetworkName;
    std::string adNetworkAnalyticsName;
    std::string adGameId;
    bool adTestMode = false;
    std::string privacyPolicyUrl;
    engine::HttpOptions download;
};

// Checks the type before converting, because get would throw on a number or null; such values give
// an empty text, like a missing key.
std::string TextOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// The URL templates begin with a slash, so "host/" plus "/{0}" would otherwise contain two in a
// row.
std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

ServiceSettings Load() {
    ServiceSettings s;
    s.download.connectTimeoutSeconds = 10.0;
    s.download.totalTimeoutSeconds = 30.0;
    // The body cap comes from the code alone; no settings key changes it.
    s.download.maxBodyBytes = LurvanSettings::MaxContentAssetBytes;
    auto text = engine::Resources::LoadText(LurvanSettings::SettingsPath);
    if (!text) {
        engine::Log::Error(std::string("Service settings missing: ") + LurvanSettings::SettingsPath);
        return s;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the object check
    // below then catches.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error(std::string("Service settings are not a JSON object: ") + LurvanSettings::SettingsPath);
        return s;
    }
    s.configurationServer = WithoutTrailingSlash(TextOf(j, "configuration_server"));
    s.contentServer = WithoutTrailingSlash(TextOf(j, "content_server"));
    s.contentServerTest = WithoutTrailingSlash(TextOf(j, "content_server_test"));
    s.applicationKey = TextOf(j, "application_key");
    s.adNetworkName = TextOf(j, "ad_network_name");
    s.adNetworkAnalyticsName = TextOf(j, "ad_network_analytics_name");
    s.adGameId = TextOf(j, "ad_game_id");
    s.privacyPolicyUrl = TextOf(j, "privacy_policy_url");
    if (auto it = j.find("ad_test_mode"); it != j.end() && it->is_boolean()) s.adTestMode = it->get<bool>();
    // Only a number above 0 replaces the default: 2.5 is taken, while 0, -1 or "5" leaves 10
    // seconds.
    if (auto it = j.find("connect_timeout_seconds"); it != j.end() && it->is_number() && it->get<double>() > 0)
        s.download.connectTimeoutSeconds = it->get<double>();
    if (auto it = j.find("total_timeout_seconds"); it != j.end() && it->is_number() && it->get<double>() > 0)
        s.download.totalTimeoutSeconds = it->get<double>();
    return s;
}

// The function-local static is loaded by the first getter call, not at program start, when
// resources may not be ready.
ServiceSettings& Current() {
    static ServiceSettings settings = Load();
    return settings;
}

}  // namespace

const std::string& LurvanSettings::ConfigurationServer() { return Current().configurationServer; }
const std::string& LurvanSettings::ContentServer() { return Current().contentServer; }
const std::string& LurvanSettings::ContentServerTest() { return Current().contentServerTest; }
const std::string& LurvanSettings::ApplicationKey() { return Current().applicationKey; }
const std::string& LurvanSettings::AdNetworkName() { return Current().adNetworkName; }
const std::string& LurvanSettings::AdNetworkAnalyticsName() { return Current().adNetworkAnalyticsName; }
const std::string& LurvanSettings::AdGameId() { return Current().adGameId; }
bool LurvanSettings::AdTestMode() { return Current().adTestMode; }
const std::string& LurvanSettings::PrivacyPolicyUrl() { return Current().privacyPolicyUrl; }
engine::HttpOptions LurvanSettings::DownloadOptions() { return Current().download; }
// Assigns into the same object, so references returned earlier stay valid but show the new texts.
void LurvanSettings::Reload() { Current() = Load(); }

}  // namespace lurvan
