#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Authored files under the assets folder, found by a path relative to it, with or without the
// file's extension ("supermarket_save", "Localization/SupermarketLocalization.csv",
// "_Prefabs/Box" for "_Prefabs/Box.prefab.json").
class Resources {
public:
    static const std::string& AssetsRoot();
    // An empty path goes back to the folder the build was configured with.
    static void SetAssetsRoot(const std::filesystem::path& dir);

    // The file a resource path names, or nothing when there is none. An exact name wins; otherwise
    // the file whose name is the last part of the path plus an extension (the shortest, then the
    // first in name order, when several match). Paths that leave the assets folder name nothing.
    static std::optional<std::filesystem::path> Find(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
