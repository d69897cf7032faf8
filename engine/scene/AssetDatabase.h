#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

class GameObject;
class JsonDocument;

// Loads data assets, media and prefabs from assets/ by path and keeps them for the whole run.
// Paths are relative to the assets folder, with or without their extension.
class AssetDatabase {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& fullPath, std::string& error)>;

    // The assets folder (shared with Resources).
    static std::string Root();
    static void SetRoot(std::string root);

    // The file a path names, trying the given extensions when the path has none.
    static std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& extensions);
    static bool ReadText(const std::string& fullPath, std::string& out);
    // The path in its lexical normal form (no "." or ".." part, no doubled slash), as
    // std::filesystem's lexically_normal gives it; a path already normal is taken as it is.
    static std::string NormalPath(const std::string& path);
    // The bytes of a file under the assets folder as the build's pack holds them (valid until
    // UsePack), or nothing when the pack does not serve that file: read it from the folder then.
    static std::optional<std::string_view> PackedFile(const std::string& fullPath);
    // The document of a JSON file under the assets folder read from its cooked form in the
    // build's pack (valid until UsePack), or null when the pack holds no sound one: read the
    // file's text then.
    static std::unique_ptr<JsonDocument> CookedDocument(const std::string& fullPath);
    // The document of a JSON file under the assets folder: its cooked form in the pack, else its
    // text in the pack read where it lies, else the file read from the folder. Null when the file
    // does not read (`parseError` left empty) or its text is not JSON (`parseError` says why).
    static std::unique_ptr<JsonDocument> ReadDocument(const std::string& fullPath, std::string& parseError);
    // Whether a regular file is there (the pack answers for its files without a query).
    static bool IsFile(const std::string& fullPath);
    // The files under a folder of the assets folder ("Localization"), as paths relative to that
    // folder in byte order, when the build's pack answers for the assets folder; nothing when it
    // does not (list the folder itself then).
    static std::optional<std::vector<std::string>> PackedFolder(std::string_view folder);

    // A data asset (JSON {"type": ..., "fields": {...}}) or a medium with a registered loader.
    // Returns null and sets `error` when it cannot be loaded.
    static Asset* Load(const std::string& path, const std::string& expectedType, std::string* error = nullptr);
    template <class T>
    static T* Load(const std::string& path, std::string* error = nullptr) {
        return dynamic_cast<T*>(Load(path, T::kTypeName, error));
    }
    // Media types (sprites, audio clips) register how their files are read.
    static void RegisterLoader(const std::string& typeName, std::vector<std::string> extensions, Loader loader);

    // A prefab's dormant root ("_Prefabs/Box" -> assets/_Prefabs/Box.prefab.json), or null.
    static GameObject* LoadPrefab(const std::string& path, std::string* error = nullptr);

    // The pack the build made of the assets folder (AssetPack), which answers the listing and
    // the reads of its files while the assets folder is the one it was made from. An empty path
    // goes back to the build's own pack (tests point elsewhere). Forgets what was loaded.
    static void UsePack(std::string file);
    static std::string PackFile();

    // Forgets every loaded asset and prefab (tests).
    static void Clear();
};

}  // namespace engine
