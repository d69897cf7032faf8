/*
 * Maps asset paths written relative to one root folder to real files and reads their text. Find
 * normalises the path, joins it to the shared root and tries the exact name, then scans that
 * folder for the name plus an extension. LoadText builds on Find and takes the text from the asset
 * database when PackedFile returns it, otherwise from disk.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/storage/Storage.h"

#ifndef SUPERMARKET_ASSETS_DIR
#define SUPERMARKET_ASSETS_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& Root() {
    static fs::path root = [] {
        std::error_code ec;
        fs::path p = fs::absolute(SUPERMARKET_ASSETS_DIR, ec);
        return ec ? fs::path(SUPERMARKET_ASSETS_DIR) : p;
    }();
    return root;
}

// A resource path is relative to the assets folder and never climbs out of it.
std::optional<fs::path> Relative(std::string_view path) {
    // Folding comes first, so "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
    // and is refused by its first part.
    fs::path p = fs::path(std::string(path)).lexically_normal();
    if (p.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
    auto first = p.begin();
    if (first == p.end() || *first == "..") return std::nullopt;
    if (p.filename().empty()) return std::nullopt;  // "dir/"
    return p;
}
}  // namespace

const std::string& Resources::AssetsRoot() { return Root().native(); }

void Resources::SetAssetsRoot(const fs::path& dir) {
    fs::path root = dir.empty() ? fs::path(SUPERMARKET_ASSETS_DIR) : dir;
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    Root() = ec ? root : absolute;
}

std::optional<fs::path> Resources::Find(std::string_view path) {
    auto rel = Relative(path);
    if (!rel) return std::nullopt;
    fs::path full = Root() / *rel;
    std::error_code ec;
    if (AssetDatabase::IsFile(full.string())) return full;

    fs::path dir = full.parent_path();
    // The dot belongs to the prefix: "Box" matches "Box.prefab.json" but not "Boxes.json".
    std::string stem = full.filename().string() + ".";
    std::vector<fs::path> matches;
    // A folder that cannot be opened sets ec, so the loop is skipped and nothing is found.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 && it->is_regular_file(ec))
            matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    // Folder order is unspecified; sorting makes the pick repeatable: "Box.csv" beats
    // "Box.prefab.json".
    std::sort(matches.begin(), matches.end(), [](const fs::path& a, const fs::path& b) {
        auto la = a.filename().string().size(), lb = b.filename().string().size();
        return la != lb ? la < lb : a.filename() < b.filename();
    });
    return matches.front();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    if (auto packed = AssetDatabase::PackedFile(file->string())) return std::string(*packed);
    std::string text;
    if (!Storage::ReadFile(*file, text)) return std::nullopt;
    return text;
}

}  // namespace engine
