#pragma once
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/services/lurvan/config/ContentEntry.h"
#include "game/services/lurvan/content/ContentAsset.h"
#include "game/services/lurvan/core/LurvanDataDownloader.h"

namespace lurvan {

// Fetches content files through the shared download component, a few at a time: a configuration
// listing hundreds of files must not hold hundreds of bodies in memory at once.
class ContentDownloader {
public:
    ContentDownloader();  // listens to the shared download component for the rest of the run
    ~ContentDownloader();
    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    engine::Event<const ContentAsset&, bool> OnAssetDownloadCompleted;

    static constexpr int kMaxInFlight = 3;

    void DownloadAsset(const ContentEntry& entry);
    int InFlight() const { return static_cast<int>(downloadingContent_.size()); }
    static ContentAsset CreateContentAsset(const ContentEntry& entry, std::optional<std::vector<std::uint8_t>> bytes);

private:
    void OnDataDownloaded(const LurvanDataDownloader::DownloadedData& data);
    void StartQueued();

    std::vector<ContentEntry> downloadingContent_;
    std::vector<ContentEntry> queued_;
    engine::Ref<LurvanDataDownloader> downloader_;
    engine::EventToken token_ = 0;
};

}  // namespace lurvan
