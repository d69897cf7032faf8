#include "game/services/lurvan/content/ContentManager.h"

#include <algorithm>

#include "engine/image/Image.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/lurvan/core/Logger.h"

namespace lurvan {

ContentManager::ContentManager(std::optional<std::vector<ContentEntry>> content)
    : content_(std::move(content)),
      downloader_(std::make_unique<ContentDownloader>()),
      localContent_(std::make_unique<LocalContent>()) {
    OnContentDownloaded.Subscribe([this] { isReady_ = true; });
}

void ContentManager::Process() {
    localContent_->UpdateAssetsExistance(content_);

    std::vector<ContentEntry> toDownload;
    if (content_) {
        for (const ContentEntry& entry : *content_) {
            const auto& assets = localContent_->Assets();
            auto cached = std::find_if(assets.begin(), assets.end(), [&](const ContentAsset& a) { return a.Id == entry.Name; });
            if (cached == assets.end() || entry.FileTimestamp > cached->FileTimestamp) {
                if (entry.Type == ContentType::Image && IsKnownBadImage(entry)) {
                    Logger::Info("Skipping an image that did not decode: " + entry.Name);
                    continue;
                }
                toDownload.push_back(entry);
            } else if (entry.MetaTimestamp > cached->MetaTimestamp) {
                localContent_->UpdateAssetMetadata(entry);
            }
        }
    }
    if (toDownload.empty()) {
        OnContentDownloaded.Invoke();
        return;
    }
    assetsToDownload_ = static_cast<int>(toDownload.size());
    Logger::Info("Downloading " + std::to_string(toDownload.size()));
    downloader_->OnAssetDownloadCompleted.Subscribe(
        [this](const ContentAsset& asset, bool success) { OnAssetDownloaded(asset, success); });
    for (const ContentEntry& entry : toDownload) downloader_->DownloadAsset(entry);
}

bool ContentManager::IsKnownBadImage(const ContentEntry& entry) {
    const std::string key = kBadImageKeyPrefix + entry.Name;
    return engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetString(key) == std::to_string(entry.FileTimestamp);
}

void ContentManager::RememberBadImage(const ContentAsset& asset) {
    engine::PlayerPrefs::SetString(kBadImageKeyPrefix + asset.Id, std::to_string(asset.FileTimestamp));
    engine::PlayerPrefs::Save();
}

void ContentManager::OnAssetDownloaded(const ContentAsset& asset, bool success) {
    if (success) {
        // A picture that cannot be decoded is useless to every reader: keep it out of the cache,
        // so it reads as missing and is fetched again next run.
        bool unreadableImage = asset.Type == ContentType::Image &&
                               (!asset.Bytes || !engine::Image::Decode(*asset.Bytes));
        if (unreadableImage) {
            Logger::Error("Downloaded image can't be decoded, not caching: " + asset.Id);
            // Remembered for this version of the file: fetching it again each run would cost the
            // same download for the same broken picture until the server publishes a new one.
            RememberBadImage(asset);
        } else {
            localContent_->SaveAsset(asset);
        }
    }
    --assetsToDownload_;
    if (assetsToDownload_ == 0) OnContentDownloaded.Invoke();
}

}  // namespace lurvan
