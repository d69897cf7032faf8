/*
 * Holds the content assets in memory and mirrors them in a single cache file. The constructor
 * loads that file; afterwards each change to the list is made in memory first and then written out
 * through Save. Loading accepts a file completely or not at all, and SaveAsset applies size and
 * count limits so that what is written can be loaded again. Lookups go by asset id, and the
 * metadata and existence updates bring the list in line with the configured content entries.
 */
#include "game/services/lurvan/content/LocalContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/storage/Storage.h"
#include "game/services/lurvan/content/ContentCacheFile.h"
#include "game/services/lurvan/core/Logger.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

// Adds up the content sizes only; an asset without bytes counts as 0, and ids, paths and other
// metadata are left out.
std::size_t CachedBytes(const std::vector<ContentAsset>& assets) {
    std::size_t total = 0;
    for (const ContentAsset& a : assets) total += a.Bytes ? a.Bytes->size() : 0;
    return total;
}

}  // namespace

LocalContent::LocalContent() { LoadLocalFiles(); }

std::string LocalContent::FilePath() {
    return engine::Storage::PersistentDataPath() + "/" + LurvanSettings::CacheFileName;
}

// The list is emptied first, so a missing, oversized, unreadable or damaged file leaves an empty
// cache rather than old entries.
void LocalContent::LoadLocalFiles() {
    assets_.clear();
    const std::string path = FilePath();
    if (!engine::Storage::Exists(path)) return;

    // Refuse a file larger than the cache can ever write before reading it into memory.
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, and ec then
    // supplies the text for the log.
    auto size = std::filesystem::file_size(path, ec);
    // Content may take 64 MiB, and 512 assets at 256 KiB each add 128 MiB of room for everything
    // else, so the limit is 192 MiB.
    const std::uintmax_t limit = LurvanSettings::MaxCacheBytes + LurvanSettings::MaxCachedAssets * 256u * 1024u;
    std::string bytes;
    if (ec || size > limit) {
        Logger::Error("Couldn't deserialize local content: the cache file is " +
                      (ec ? ec.message() : std::to_string(size) + " bytes, over the cache limit"));
        return;
    }
    if (!engine::Storage::ReadFile(path, bytes)) {
        Logger::Error("Couldn't load assets from " + path);
        return;
    }
    std::vector<ContentAsset> loaded;
    std::string error;
    // Reading goes into a separate vector that is moved over only on Ok, so a partly read file
    // never reaches assets_.
    switch (ContentCacheFile::Read(bytes, loaded, error)) {
        case ContentCacheFile::ReadResult::Ok:
            assets_ = std::move(loaded);
            Logger::Info(fmt::format("Loaded {0} assets from {1}", assets_.size(), path));
            break;
        case ContentCacheFile::ReadResult::NotACacheFile:
            Logger::Error("Couldn't load assets from " + path);
            return;
        case ContentCacheFile::ReadResult::Damaged:
            Logger::Error("Couldn't deserialize local content: " + error);
            return;
    }
    for (const ContentAsset& a : assets_) {
        Logger::Info("Asset id: " + a.Id);
        Logger::Info("Asset type: " + std::string(ToString(a.Type)));
        Logger::Info("Asset file path: " + a.FilePath);
        Logger::Info("Asset bytes count: " + std::to_string(a.Bytes ? a.Bytes->size() : 0));
        Logger::Info("Asset timestamp: " + std::to_string(a.FileTimestamp));
        Logger::Info("Asset target url: " + a.TargetUrl);
        Logger::Info("Asset show limit: " + std::to_string(a.ShowLimit));
    }
}

bool LocalContent::Save() {
    const std::string path = FilePath();
    if (!engine::Storage::WriteFileAtomic(path, ContentCacheFile::Write(assets_))) {
        Logger::Error("Couldn't save local content to " + path);
        return false;
    }
    return true;
}

bool LocalContent::SaveAsset(const ContentAsset& asset) {
    Logger::Info("Saving: " + asset.Id);
    auto it = std::find_if(assets_.begin(), assets_.end(), [&](const ContentAsset& a) { return a.Id == asset.Id; });
    // The cache must stay readable by the next run: an asset that would take it over its limits
    // is not kept, so it is simply missing (and fetched again next time).
    std::size_t bytes = asset.Bytes ? asset.Bytes->size() : 0;
    // The old copy's size is taken off the total because it is about to be overwritten. With 60
    // MiB cached, replacing a 5 MiB asset by an 8 MiB one gives 63 MiB and fits, while adding 8
    // MiB as a new asset gives 68 MiB and is refused.
    std::size_t replaced = (it != assets_.end() && it->Bytes) ? it->Bytes->size() : 0;
    // The count limit applies to new ids only; a full cache can still refresh an asset it already
    // holds.
    bool overCount = it == assets_.end() && assets_.size() >= LurvanSettings::MaxCachedAssets;
    if (bytes > LurvanSettings::MaxContentAssetBytes || CachedBytes(assets_) - replaced + bytes > LurvanSettings::MaxCacheBytes ||
        overCount) {
        Logger::Error("Couldn't cache asset " + asset.Id + ": the content cache is full");
        return false;
    }
    if (it != assets_.end()) *it = asset;
    else assets_.push_back(asset);
    Save();
    return true;
}

// On a miss the output is reset to a default asset, so the caller never keeps values from an
// earlier lookup.
bool LocalContent::GetAsset(const std::string& id, ContentAsset& asset) const {
    auto it = std::find_if(assets_.begin(), assets_.end(), [&](const ContentAsset& a) { return a.Id == id; });
    if (it == assets_.end()) {
        Logger::Error("Couldn't find an asset: " + id);
        asset = ContentAsset{};
        return false;
    }
    asset = *it;
    return true;
}

// Refreshes what the entry describes and leaves the cached bytes alone. An entry without a cached
// asset changes nothing and causes no write.
void LocalContent::UpdateAssetMetadata(const ContentEntry& entry) {
    auto it = std::find_if(assets_.begin(), assets_.end(), [&](const ContentAsset& a) { return a.Id == entry.Name; });
    if (it == assets_.end()) return;
    it->Type = entry.Type;
    it->FilePath = entry.FilePath;
    it->FileTimestamp = entry.FileTimestamp;
    it->MetaTimestamp = entry.MetaTimestamp;
    it->TargetUrl = entry.Url;
    it->ShowLimit = entry.Limit;
    it->ValidTo = entry.ValidTo;
    Save();
}

void LocalContent::UpdateAssetsExistance(const std::optional<std::vector<ContentEntry>>& entries) {
    // Walks from the back so that an erase shifts only elements already checked; the indexes still
    // to visit stay valid.
    for (std::size_t i = assets_.size(); i-- > 0;) {
        bool listed = entries && std::any_of(entries->begin(), entries->end(),
                                             [&](const ContentEntry& e) { return e.Name == assets_[i].Id; });
        if (!listed) assets_.erase(assets_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Save();
}

}  // namespace lurvan
