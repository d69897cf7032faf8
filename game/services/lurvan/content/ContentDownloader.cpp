/*
 * Queues content entries, keeps at most kMaxInFlight of them on the shared download component, and
 * matches each completion to its entry by name. A completion frees a slot, reports the asset with
 * a success flag, then starts the next queued entry. Videos skip the download and are reported at
 * once without bytes.
 */
#include "game/services/lurvan/content/ContentDownloader.h"

#include <algorithm>

#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/core/Logger.h"

namespace lurvan {

ContentDownloader::ContentDownloader() {
    downloader_ = Lurvan::DataDownloader();
    if (downloader_) {
        token_ = downloader_->OnDataDownloadCompleted.Subscribe(
            [this](const LurvanDataDownloader::DownloadedData& data) { OnDataDownloaded(data); });
    }
}

ContentDownloader::~ContentDownloader() {
    // The subscribed handler captures this, so it must be removed before the object goes away.
    if (downloader_) downloader_->OnDataDownloadCompleted.Unsubscribe(token_);
}

ContentAsset ContentDownloader::CreateContentAsset(const ContentEntry& entry,
                                                   std::optional<std::vector<std::uint8_t>> bytes) {
    ContentAsset a;
    a.Id = entry.Name;
    a.Type = entry.Type;
    a.FilePath = entry.FilePath;
    a.Bytes = std::move(bytes);
    a.FileTimestamp = entry.FileTimestamp;
    a.MetaTimestamp = entry.MetaTimestamp;
    a.TargetUrl = entry.Url;
    a.ShowLimit = entry.Limit;
    a.ValidTo = entry.ValidTo;
    return a;
}

void ContentDownloader::DownloadAsset(const ContentEntry& entry) {
    if (entry.Type == ContentType::Video) {
        // This fires before DownloadAsset returns, so listeners must subscribe before the first
        // call.
        OnAssetDownloadCompleted.Invoke(CreateContentAsset(entry, std::nullopt), true);
        return;
    }
    queued_.push_back(entry);
    StartQueued();
}

void ContentDownloader::StartQueued() {
    while (InFlight() < kMaxInFlight && !queued_.empty()) {
        ContentEntry entry = queued_.front();
        queued_.erase(queued_.begin());
        // Listed before the coroutine starts, so that even an immediate completion finds its
        // entry.
        downloadingContent_.push_back(entry);
        if (LurvanDataDownloader* d = Lurvan::DataDownloader()) {
            d->StartCoroutine(d->GetData(entry.Name, Lurvan::GetUrlFromFilePath(entry.FilePath)));
        }
    }
}

void ContentDownloader::OnDataDownloaded(const LurvanDataDownloader::DownloadedData& data) {
    // The shared component reports every download of the SDK; only this downloader's files count.
    auto it = std::find_if(downloadingContent_.begin(), downloadingContent_.end(),
                           [&](const ContentEntry& e) { return e.Name == data.DataId; });
    if (it == downloadingContent_.end()) return;
    // Copied first because the erase invalidates the iterator; erasing before the event means
    // listeners already see the slot as free in InFlight().
    ContentEntry entry = *it;
    downloadingContent_.erase(it);
    // A success report without data counts as a failure. The entry is reported once and not queued
    // again.
    if (!data.Success || !data.Data) {
        Logger::Error("Failed while downloading file");
        OnAssetDownloadCompleted.Invoke(CreateContentAsset(entry, std::nullopt), false);
    } else {
        Logger::Info("Downloaded " + std::to_string(data.Data->size()) + " bytes");
        OnAssetDownloadCompleted.Invoke(CreateContentAsset(entry, data.Data), true);
    }
    StartQueued();
}

}  // namespace lurvan
