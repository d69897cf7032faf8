/*
 * Brings the services up in two stages: Initialize starts the configuration download, and
 * OnConfigurationDownloaded builds the mediation, content and cross-promotion managers from its
 * result. Most other calls forward to those managers and give an empty or false answer while they
 * don't exist. The metadata calls work on the configuration held in memory. Downloaded assets go
 * from the content manager to the cross-promotion manager, and the events of both are passed on to
 * the game. ResetState takes it all down so that Initialize can run again.
 */
#include "game/services/lurvan/Lurvan.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/services/lurvan/ads/LurvanAdsManager.h"
#include "game/services/lurvan/config/ConfigurationParser.h"
#include "game/services/lurvan/content/ContentManager.h"
#include "game/services/lurvan/content/CrossPromoManager.h"
#include "game/services/lurvan/core/LurvanDataDownloader.h"
#include "game/services/lurvan/core/LurvanRoutineRunner.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

// Refs rather than plain pointers: the engine may destroy these objects, and an empty Ref tells
// Persistent to build a new one.
engine::Ref<LurvanDataDownloader> dataDownloader;
engine::Ref<LurvanRoutineRunner> runner;
// Owned here and created only after a configuration was parsed, so null means that start-up hasn't
// got that far or has failed.
std::unique_ptr<AdsNetworksSystem> adsNetworksSystem_;
std::unique_ptr<ContentManager> contentManager_;
std::unique_ptr<CrossPromoManager> crossPromoManager_;

// Returns the stored component, or creates a named object to carry it when the Ref is empty. The
// result is null if the object can't be created, and nothing is stored then, so the next call
// tries again.
template <class T>
T* Persistent(engine::Ref<T>& stored, const char* objectName) {
    if (!stored) {
        engine::GameObject* go = engine::GameObject::Create(objectName);
        if (!go) return nullptr;
        T* component = go->AddComponent<T>();
        // Keeps the object alive across scene loads; otherwise work running on it would end with
        // the scene.
        go->SetDontDestroyOnLoad(true);
        stored = component;
    }
    return stored.Get();
}

constexpr const char* kGdprMessage =
    "We don\u2019t collect your personal data, however our ads suppliers may use them to personalise ads for you. "
    "Our analytics partners may collect some of the usage data to enable us improving the application. You\u2019ll "
    "find links to our partners\u2019 privacy policies in our Privacy Policy.\nYou can opt-out ads tracking and "
    "disable analytics from settings. By pressing OK you agree that this usage data may be used for some analysis "
    "and improvements of this application.";

}  // namespace

LurvanDataDownloader* Lurvan::DataDownloader() { return Persistent(dataDownloader, "[LurvanDataDownloader]"); }
LurvanRoutineRunner* Lurvan::Runner() { return Persistent(runner, "[LurvanRoutineRunner]"); }

bool Lurvan::Initialize(const std::string& appKey, bool debugMode) {
    // One start-up per run: a second call would subscribe the start-up step again and run it
    // twice for every download, starting the ad networks and the content twice over.
    if (initializeStarted_) {
        Logger::Info("already initializing, the second call is ignored");
        return false;
    }
    // Stays set when the download or the parsing fails, so another attempt needs ResetState first.
    initializeStarted_ = true;
    debugMode_ = debugMode;
    // Subscribed before the download starts, so that an outcome delivered at once isn't missed.
    ConfigurationDownloader::OnDownloadConfigCompleted.Subscribe(&Lurvan::OnConfigurationDownloaded);
    if (debugMode) ConfigurationDownloader::DownloadFromUrl(appKey);
    else ConfigurationDownloader::Download(appKey);
    return false;
}

// Ends start-up in one of three ways: download failed, parsing failed, or success. Each of them
// starts LurvanAdsManager and then raises OnInitializationCompleted, so listeners hear the outcome
// after the ads start-up call was made. Only success creates the managers and sets initialized_.
void Lurvan::OnConfigurationDownloaded(const ConfigurationDownloader::DownloadConfigResult& result) {
    // Replaced before the result is checked, so CurrentConfiguration isn't null after a failed
    // attempt either.
    configuration_ = std::make_shared<Configuration>();
    if (!result.Success) {
        Logger::Error("couldn't download any config. default behaviour is enabled.");
        LurvanAdsManager::Initialize();
        OnInitializationCompleted.Invoke(false);
        return;
    }
    Logger::Info(result.Document.ToPrettyText());
    if (!ConfigurationParser::Parse(result.Document, configuration_)) {
        Logger::Error("couldn't parse configuration json object!");
        LurvanAdsManager::Initialize();
        OnInitializationCompleted.Invoke(false);
        return;
    }
    adsNetworksSystem_ = std::make_unique<AdsNetworksSystem>(configuration_->AdsNetworks);
    contentManager_ = std::make_unique<ContentManager>(configuration_->Content);
    // The game subscribes to the static event, which exists before the manager does, so it can
    // listen before start-up.
    contentManager_->OnContentDownloaded.Subscribe([] { OnContentDownloaded.Invoke(); });
    crossPromoManager_ = std::make_unique<CrossPromoManager>();
    crossPromoManager_->OnInitialized.Subscribe([] { OnCrossPromoReady.Invoke(); });
    // Cross-promotion takes its data from the downloaded assets, so it is fed only once the
    // content has arrived. Both managers are looked up when the event fires, hence the null
    // checks.
    contentManager_->OnContentDownloaded.Subscribe([] {
        if (crossPromoManager_ && contentManager_) crossPromoManager_->FeedWithAssets(contentManager_->GetAllAssets());
    });
    // Runs after all the subscriptions above, so even content that is ready immediately reaches
    // them.
    contentManager_->Process();
    Logger::Info("successfully initialized");
    // Set before the completion event, so a listener that asks Initialized() gets true.
    initialized_ = true;
    LurvanAdsManager::Initialize();
    OnInitializationCompleted.Invoke(true);
}

// Listeners are dropped before the managers are released, so nothing raised during their
// destruction reaches subscribers of the old run. Game code has to subscribe again afterwards.
void Lurvan::ResetState() {
    ConfigurationDownloader::ResetState();
    OnInitializationCompleted.Clear();
    OnContentDownloaded.Clear();
    OnCrossPromoReady.Clear();
    crossPromoManager_.reset();
    contentManager_.reset();
    adsNetworksSystem_.reset();
    configuration_.reset();
    initialized_ = false;
    initializeStarted_ = false;
    debugMode_ = false;
    Logger::EnableInfos = true;
    Logger::EnableErrors = true;
    dataDownloader.Reset();
    runner.Reset();
}

// Empty until a configuration attempt has ended.
std::string Lurvan::AppKey() { return configuration_ ? configuration_->ApplicationKey : std::string(); }

bool Lurvan::HasMetadataKey(std::string_view key) {
    if (!configuration_ || !configuration_->Metadata) return false;
    const auto& meta = *configuration_->Metadata;
    return std::any_of(meta.begin(), meta.end(), [&](const MetadataEntry& e) { return e.Key == key; });
}

// Returns a copy of the first match. A missing key gives nullopt, which differs from a key that is
// present with an empty value.
std::optional<std::string> Lurvan::GetMetadataValueRaw(std::string_view key) {
    if (!configuration_ || !configuration_->Metadata) return std::nullopt;
    for (const MetadataEntry& e : *configuration_->Metadata)
        if (e.Key == key) return e.Value;
    return std::nullopt;
}

// Overwrites the first entry with this key, the same one GetMetadataValueRaw finds, or appends a
// new one. The change lives in memory only and is lost with the configuration; without metadata
// the call has no effect.
void Lurvan::SetMetadataValue(std::string_view key, std::string_view value) {
    if (!configuration_ || !configuration_->Metadata) return;
    auto& meta = *configuration_->Metadata;
    auto it = std::find_if(meta.begin(), meta.end(), [&](const MetadataEntry& e) { return e.Key == key; });
    if (it != meta.end()) it->Value = std::string(value);
    else meta.push_back(MetadataEntry{std::string(key), std::string(value)});
}

void Lurvan::ErrorConvert(const std::string& message) {
    Logger::Error(fmt::format("GetMetadataValue converting error: {0}", message));
}

std::vector<AdsNetworksSystem::SupportedAdsType> Lurvan::SupportedAdsTypes() {
    return adsNetworksSystem_ ? adsNetworksSystem_->SupportedAdsTypes() : std::vector<AdsNetworksSystem::SupportedAdsType>{};
}

std::vector<AdsNetworksSystem::SupportedAdsNetwork> Lurvan::SupportedAdsNetworks() {
    return adsNetworksSystem_ ? adsNetworksSystem_->SupportedAdsNetworks()
                              : std::vector<AdsNetworksSystem::SupportedAdsNetwork>{};
}

std::vector<AdsNetworksSystem::SupportedAdsNetwork> Lurvan::GetSupportedAdsNetworksForType(std::string_view adTypeName) {
    return adsNetworksSystem_ ? adsNetworksSystem_->GetSupportedAdsNetworksForType(adTypeName)
                              : std::vector<AdsNetworksSystem::SupportedAdsNetwork>{};
}

// A default-constructed network comes back before mediation exists, so callers must be ready for
// one that names no real network.
AdsNetworksSystem::SupportedAdsNetwork Lurvan::NextAdNetworkForType(int adTypeId) {
    return adsNetworksSystem_ ? adsNetworksSystem_->NextAdNetworkForType(adTypeId) : AdsNetworksSystem::SupportedAdsNetwork{};
}

AdsNetworksSystem::SupportedAdsNetwork Lurvan::NextAdNetworkForType(std::string_view adTypeName) {
    return adsNetworksSystem_ ? adsNetworksSystem_->NextAdNetworkForType(adTypeName)
                              : AdsNetworksSystem::SupportedAdsNetwork{};
}

bool Lurvan::IsAdTypeSupported(std::string_view adTypeName) {
    // Kept in a local because the getter returns a new vector each time; begin and end from two
    // calls would belong to different vectors.
    auto types = SupportedAdsTypes();
    return std::any_of(types.begin(), types.end(), [&](const auto& t) { return t.TypeName == adTypeName; });
}

bool Lurvan::IsAdNetworkSupported(std::string_view networkName) {
    auto networks = SupportedAdsNetworks();
    return std::any_of(networks.begin(), networks.end(), [&](const auto& n) { return n.NetworkName == networkName; });
}

void Lurvan::ReportAdNetworkSuccess(std::string_view adTypeName, std::string_view networkName) {
    if (adsNetworksSystem_) adsNetworksSystem_->ReportAdNetworkSuccess(adTypeName, networkName);
}

void Lurvan::ReportAdNetworkFail(std::string_view adTypeName, std::string_view networkName) {
    if (adsNetworksSystem_) adsNetworksSystem_->ReportAdNetworkFail(adTypeName, networkName);
}

// True as soon as the manager exists, which is before its downloads need be finished;
// OnContentDownloaded tells when they are.
bool Lurvan::IsContentManagerReady() { return contentManager_ != nullptr; }

bool Lurvan::GetAsset(const std::string& assetId, ContentAsset& asset) {
    if (!contentManager_) {
        // The output is reset, so the caller never goes on with an asset left from an earlier
        // call.
        asset = ContentAsset{};
        return false;
    }
    return contentManager_->GetAsset(assetId, asset);
}

// Joins the server base and the filled-in path template. The debugMode_ given to Initialize
// selects the test server.
std::string Lurvan::GetUrlFromFilePath(std::string_view filePath) {
    const std::string& base = debugMode_ ? LurvanSettings::ContentServerTest() : LurvanSettings::ContentServer();
    return base + fmt::format(LurvanSettings::ContentUrlTemplate, filePath);
}

bool Lurvan::CrossPromoInitialized() { return crossPromoManager_ && crossPromoManager_->Ready(); }

std::shared_ptr<CrossPromoData> Lurvan::GetPromoData() {
    if (!crossPromoManager_) {
        Logger::Error("Couldn't access CrossPromoManager, probably Lurvan is not initialized!");
        return nullptr;
    }
    return crossPromoManager_->GetPromoData();
}

void Lurvan::CrossPromoAdClicked(const CrossPromoData* promotion) {
    if (!crossPromoManager_) {
        Logger::Error("Couldn't access CrossPromoManager, probably Lurvan is not initialized!");
        return;
    }
    crossPromoManager_->CrossPromoAdClicked(promotion);
}

bool Lurvan::ShowGdprWindow() {
    // This platform has no native dialogs: the dialog service only reports so. A platform that
    // has them shows kGdprMessage titled "Important" with the buttons "Privacy Policy" and "Ok"
    // and calls OnGdprDialogButton with the pressed button's index.
    engine::Log::Info(std::string("Native messages are not supported on this platform; not showing \"Important\": ") +
                      kGdprMessage);
    return true;
}

// The index follows the button order: 0 is "Privacy Policy" and 1 is "Ok". Any index but 0 gets
// just the first log line.
void Lurvan::OnGdprDialogButton(int index) {
    engine::Log::Info("OnDialogButton Pressed: " + std::to_string(index));
    if (index == 0) engine::Log::Info("Opening the privacy policy: " + LurvanSettings::PrivacyPolicyUrl());
}

}  // namespace lurvan
