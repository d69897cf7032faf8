#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/HttpOptions.h"

namespace lurvan {

// The SDK's fixed names and numbers, and the service settings read from
// assets/Settings/services.json (server addresses, keys and ids are data, never code).
class LurvanSettings {
public:
    static constexpr const char* LogPrefix = "<color=white>lurvan</color>:";
    static constexpr float DefaultInterstitialDelay = 60.0f;
    static constexpr const char* ShowTypeKey = "show_type";
    static constexpr const char* InterstitialDelayKey = "interstitial_delay";
    static constexpr const char* InterstitialLocationDelayKey = "interstitial_{0}_delay";
    static constexpr const char* InterstitialFirstBootKey = "interstitial_first_boot";
    static constexpr const char* InterstitialAdType = "interstitial";
    static constexpr const char* VideoAdType = "video";
    static constexpr const char* ConfigBackupKey = "_lurvan_config_backup";
    static constexpr const char* CacheFileName = "LurvanData.dat";
    static constexpr const char* ConfigDataId = "_lurvan_config";
    // Appended to the configuration server's address; {0} is the application key.
    static constexpr const char* ConfigUrlTemplate = "/{0}/config.json";
    // Appended to a content server's address; {0} is the file's path on the server.
    static constexpr const char* ContentUrlTemplate = "/{0}";

    // Limits that keep a broken or hostile server from filling memory or the disk.
    static constexpr std::size_t MaxConfigurationBytes = 2u * 1024u * 1024u;
    static constexpr std::size_t MaxConfigurationDepth = 32;
    static constexpr std::size_t MaxContentAssetBytes = 8u * 1024u * 1024u;
    static constexpr std::size_t MaxCacheBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t MaxCachedAssets = 512;

    static const std::string& ConfigurationServer();
    static const std::string& ContentServer();
    static const std::string& ContentServerTest();
    // The game's key on the configuration server (32 lower-case hexadecimal digits).
    static const std::string& ApplicationKey();
    // The network name under which the game registers its ad adapter; equals the configuration's.
    static const std::string& AdNetworkName();
    static const std::string& AdNetworkAnalyticsName();
    static const std::string& AdGameId();
    static bool AdTestMode();
    static const std::string& PrivacyPolicyUrl();
    // Time-outs and the size cap of every SDK download.
    static engine::HttpOptions DownloadOptions();

    // Reads the settings file again (tests point the assets folder somewhere else first).
    static void Reload();
    static constexpr const char* SettingsPath = "Settings/services.json";
};

}  // namespace lurvan
