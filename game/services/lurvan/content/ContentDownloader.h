#pragma once
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/services/lurvan/config/ContentEntry.h"
#include "game/services/lurvan/content/ContentAsset.h"
#include "game/services/lurvan/core/LurvanDataDownloader.h"

namespace lurvan {

// Fetches content files through the shared download component.
class ContentDownloader {
public:
    ContentDownloader();  // listens to the shared download component for the rest of the run
    ~ContentDownloader();
    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    engine::Event<const ContentAsset&, bool> OnAssetDownloadCompleted;

    void DownloadAsset(const ContentEntry& entry);
    static ContentAsset CreateContentAsset(const ContentEntry& entry, std::optional<std::vector<std::uint8_t>> bytes);

private:
    void OnDataDownloaded(const LurvanDataDownloader::DownloadedData& data);

    std::vector<ContentEntry> downloadingContent_;
    engine::Ref<LurvanDataDownloader> downloader_;
    engine::EventToken token_ = 0;
};

}  // namespace lurvan
