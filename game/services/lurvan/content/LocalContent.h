#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/services/lurvan/config/ContentEntry.h"
#include "game/services/lurvan/content/ContentAsset.h"

namespace lurvan {

// The cached copies of the content files, kept in one file in the persistent data folder and
// rewritten whole after every change.
class LocalContent {
public:
    LocalContent();  // loads the cache file

    const std::vector<ContentAsset>& Assets() const { return assets_; }
    static std::string FilePath();

    // Replaces the cached asset with the same id or adds it, then saves. False (and nothing
    // cached) when the asset would take the cache over its size limits.
    bool SaveAsset(const ContentAsset& asset);
    bool GetAsset(const std::string& id, ContentAsset& asset) const;
    std::vector<ContentAsset> GetAllAssets() const { return assets_; }
    void UpdateAssetMetadata(const ContentEntry& entry);
    // Drops every asset whose id no entry names (all of them without a table), then saves.
    void UpdateAssetsExistance(const std::optional<std::vector<ContentEntry>>& entries);
    // False when the file could not be written; the assets stay in memory for this run.
    bool Save();
    void LoadLocalFiles();

private:
    std::vector<ContentAsset> assets_;
};

}  // namespace lurvan
