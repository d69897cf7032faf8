/*
 * Declares a class with static members only, so the game needs no instance and all callers share
 * one state. The usual order is to subscribe to the events, call Initialize and wait for
 * OnInitializationCompleted before using mediation, content or promotions. Typed metadata reads
 * are a template defined below, which converts the stored text and falls back to the caller's
 * default.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "game/services/lurvan/config/Configuration.h"
#include "game/services/lurvan/config/ConfigurationDownloader.h"
#include "game/services/lurvan/content/ContentAsset.h"
#include "game/services/lurvan/content/CrossPromoData.h"
#include "game/services/lurvan/core/InvariantNumber.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/mediation/AdsNetworksSystem.h"

namespace lurvan {

// The getters return these classes by pointer, so a declaration is enough and users of this header
// needn't include them.
class LurvanDataDownloader;
class LurvanRoutineRunner;
class ContentManager;
class CrossPromoManager;

// The services SDK as the game sees it: start-up, the remote tuning values, mediation, content
// and cross-promotion. Everything runs on the main thread.
class Lurvan {
public:
    // Starts the configuration attempt; the outcome arrives through OnInitializationCompleted.
    // In debug mode the key is the whole configuration address. Always returns false.
    static bool Initialize(const std::string& appKey, bool debugMode);

    // Carries true only when the configuration was both downloaded and parsed; a failure is
    // reported too, with false.
    static inline engine::Event<bool> OnInitializationCompleted;
    // Raised when the content manager reports its content downloaded, which may come before or
    // after OnInitializationCompleted.
    static inline engine::Event<> OnContentDownloaded;
    static inline engine::Event<> OnCrossPromoReady;

    // False both while start-up is running and after it failed; OnInitializationCompleted tells
    // the two apart.
    static bool Initialized() { return initialized_; }
    static bool DebugMode() { return debugMode_; }
    static std::string AppKey();
    static bool EnableInfoLogs() { return Logger::EnableInfos; }
    static void SetEnableInfoLogs(bool enabled) { Logger::EnableInfos = enabled; }
    static bool EnableErrorLogs() { return Logger::EnableErrors; }
    static void SetEnableErrorLogs(bool enabled) { Logger::EnableErrors = enabled; }

    // The persistent objects, created on first use and again after the engine destroyed them.
    static LurvanDataDownloader* DataDownloader();
    static LurvanRoutineRunner* Runner();

    // False before a configuration is there as well as for an unknown key.
    static bool HasMetadataKey(std::string_view key);
    static std::optional<std::string> GetMetadataValueRaw(std::string_view key);
    template <class T>
    static T GetMetadataValue(std::string_view key, T defaultValue);
    // Values are stored as text, so a number must be written in the form GetMetadataValue can
    // parse back.
    static void SetMetadataValue(std::string_view key, std::string_view value);

    static std::vector<AdsNetworksSystem::SupportedAdsType> SupportedAdsTypes();
    static std::vector<AdsNetworksSystem::SupportedAdsNetwork> SupportedAdsNetworks();
    static std::vector<AdsNetworksSystem::SupportedAdsNetwork> GetSupportedAdsNetworksForType(std::string_view adTypeName);
    static AdsNetworksSystem::SupportedAdsNetwork NextAdNetworkForType(int adTypeId);
    static AdsNetworksSystem::SupportedAdsNetwork NextAdNetworkForType(std::string_view adTypeName);
    // Names are compared exactly, case included.
    static bool IsAdTypeSupported(std::string_view adTypeName);
    static bool IsAdNetworkSupported(std::string_view networkName);
    static void ReportAdNetworkSuccess(std::string_view adTypeName, std::string_view networkName);
    static void ReportAdNetworkFail(std::string_view adTypeName, std::string_view networkName);

    static bool IsContentManagerReady();
    static bool GetAsset(const std::string& assetId, ContentAsset& asset);
    static std::string GetUrlFromFilePath(std::string_view filePath);

    // Needs more than a finished start-up: the cross-promotion manager must also report itself
    // ready.
    static bool CrossPromoInitialized();
    // Null, with an error logged, before the manager exists.
    static std::shared_ptr<CrossPromoData> GetPromoData();
    static void CrossPromoAdClicked(const CrossPromoData* promotion);

    static bool ShowGdprWindow();
    static void OnGdprDialogButton(int index);

    // The start-up step run when the configuration attempt ends.
    static void OnConfigurationDownloaded(const ConfigurationDownloader::DownloadConfigResult& result);
    // Back to the state of a fresh start (a new run; tests use it between cases).
    static void ResetState();
    // Null before the first attempt ends. The pointer is borrowed: ResetState releases the
    // configuration, so don't keep it across that call.
    static const Configuration* CurrentConfiguration() { return configuration_.get(); }

private:
    static void ErrorConvert(const std::string& message);

    // Inline statics give the whole program one copy of this state, though many source files
    // include the header.
    static inline std::shared_ptr<Configuration> configuration_;
    static inline bool initialized_ = false;
    // Differs from initialized_: it is set when Initialize is called, not when start-up succeeds,
    // and so blocks a second call while the first is still under way.
    static inline bool initializeStarted_ = false;
    static inline bool debugMode_ = false;
};

// Picks the conversion at compile time from the type of defaultValue, so a literal 5 reads an int
// and 5.f a float. A missing key returns the default silently, while text that fails to parse is
// logged first. With a default of 5, a stored "12" gives 12 and "abc" gives 5.
template <class T>
T Lurvan::GetMetadataValue(std::string_view key, T defaultValue) {
    std::optional<std::string> raw = GetMetadataValueRaw(key);
    if (!raw) return defaultValue;
    std::string error;
    if constexpr (std::is_same_v<T, std::string>) {
        return *raw;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        std::int32_t v = 0;
        if (InvariantNumber::TryParseInt32(*raw, v, error)) return v;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        std::int64_t v = 0;
        if (InvariantNumber::TryParseInt64(*raw, v, error)) return v;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        // Every floating-point type is parsed as a double and then narrowed, so a float may lose
        // digits.
        if (InvariantNumber::TryParseDouble(*raw, v, error)) return static_cast<T>(v);
    } else {
        // Reached only by types no branch above handles, for which the condition is false; a bool
        // default, for instance, stops the build here.
        static_assert(std::is_same_v<T, std::string>, "metadata values convert to text, integers or numbers");
    }
    // Only a failed parse gets here, as each successful branch has already returned.
    ErrorConvert(error);
    return defaultValue;
}

}  // namespace lurvan
