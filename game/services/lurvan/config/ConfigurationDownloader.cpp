/*
 * Gets the configuration text through Lurvan's shared data downloader and turns it into a checked
 * document. The completion handler tries the downloaded bytes first and the stored backup second,
 * then raises OnDownloadConfigCompleted with the result. The subscription to the downloader lasts
 * for one attempt.
 */
#include "game/services/lurvan/config/ConfigurationDownloader.h"

#include <fmt/format.h>

#include "engine/core/Ref.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/config/ConfigurationBackup.h"
#include "game/services/lurvan/config/ConfigurationParser.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {
// The token is only valid with the downloader that issued it, so the two are kept as a pair.
engine::Ref<LurvanDataDownloader> subscribedTo;
engine::EventToken subscription = 0;
}  // namespace

void ConfigurationDownloader::Download(const std::string& appKey) {
    DownloadFromUrl(LurvanSettings::ConfigurationServer() + fmt::format(LurvanSettings::ConfigUrlTemplate, appKey));
}

void ConfigurationDownloader::DownloadFromUrl(const std::string& url) {
    LurvanDataDownloader* downloader = Lurvan::DataDownloader();
    if (!downloader) return;
    subscribedTo = downloader;
    // Subscribed before the request starts, so even an immediate completion is heard.
    subscription = downloader->OnDataDownloadCompleted.Subscribe(&ConfigurationDownloader::OnDownloadCompleted);
    downloader->StartCoroutine(downloader->GetData(LurvanSettings::ConfigDataId, url));
}

bool ConfigurationDownloader::LoadJson(const std::string& text, bool doBackup, ConfigurationJson& document) {
    // Cleared first and filled only at the end, so a false return always leaves an empty document.
    document = ConfigurationJson{};
    if (text.empty()) return false;
    std::string error;
    ConfigurationJson read;
    if (!ConfigurationJson::Read(text, read, error)) {
        Logger::Error(error);
        return false;
    }
    // A document the parser would refuse must neither replace a good backup nor stand in for it.
    std::shared_ptr<Configuration> trial;
    if (!ConfigurationParser::Parse(read, trial)) return false;
    if (doBackup) ConfigurationBackup::SubmitConfig(text);
    document = std::move(read);
    return true;
}

void ConfigurationDownloader::OnDownloadCompleted(const LurvanDataDownloader::DownloadedData& data) {
    // The event is shared by other downloads; their results are passed over and the subscription
    // stays.
    if (data.DataId != LurvanSettings::ConfigDataId) return;
    ConfigurationJson document;
    bool success = false;
    if (data.Success && data.Data) {
        std::string text(data.Data->begin(), data.Data->end());
        success = LoadJson(text, true, document);
    }
    // Any failure, of the download or of the document, falls back to the last good document.
    if (!success) {
        Logger::Info("Couldn't download config file, trying to reach a backup");
        // The text comes from the backup itself, so it is not written back.
        success = LoadJson(ConfigurationBackup::GetLastSavedConfig(), false, document);
    }
    // Unsubscribing before the event is raised lets a handler start a new download without losing
    // its fresh subscription.
    if (subscribedTo) subscribedTo->OnDataDownloadCompleted.Unsubscribe(subscription);
    subscribedTo.Reset();
    OnDownloadConfigCompleted.Invoke(success ? DownloadConfigResult{true, std::move(document)} : DownloadConfigResult{});
}

void ConfigurationDownloader::ResetState() {
    if (subscribedTo) subscribedTo->OnDataDownloadCompleted.Unsubscribe(subscription);
    subscribedTo.Reset();
    OnDownloadConfigCompleted.Clear();
}

}  // namespace lurvan
