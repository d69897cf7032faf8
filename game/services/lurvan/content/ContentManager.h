#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "game/services/lurvan/config/ContentEntry.h"
#include "game/services/lurvan/content/ContentDownloader.h"
#include "game/services/lurvan/content/LocalContent.h"

namespace lurvan {

// Keeps the local cache in step with the configuration's content table: downloads what is new
// or changed, updates metadata in place, drops what is no longer listed.
class ContentManager {
public:
    explicit ContentManager(std::optional<std::vector<ContentEntry>> content);
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;

    void Process();
    bool IsReady() const { return isReady_; }
    engine::Event<> OnContentDownloaded;
    bool GetAsset(const std::string& id, ContentAsset& asset) const { return localContent_->GetAsset(id, asset); }
    std::vector<ContentAsset> GetAllAssets() const { return localContent_->GetAllAssets(); }

    int AssetsToDownload() const { return assetsToDownload_; }

    // Preference naming a picture version that did not decode ("BadImage_" + id = its file stamp).
    static constexpr const char* kBadImageKeyPrefix = "BadImage_";

private:
    static bool IsKnownBadImage(const ContentEntry& entry);
    static void RememberBadImage(const ContentAsset& asset);
    void OnAssetDownloaded(const ContentAsset& asset, bool success);

    std::optional<std::vector<ContentEntry>> content_;
    std::unique_ptr<ContentDownloader> downloader_;
    std::unique_ptr<LocalContent> localContent_;
    bool isReady_ = false;
    int assetsToDownload_ = 0;
};

}  // namespace lurvan
