#include "engine/scene/AssetDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetPack.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
struct MediaLoader {
    std::vector<std::string> extensions;
    AssetDatabase::Loader load;
};
std::string DefaultPackFile() {
#ifdef SUPERMARKET_ASSETS_PACK
    return SUPERMARKET_ASSETS_PACK;
#else
    return {};
#endif
}
struct DbState {
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets;  // by resolved file
    std::map<std::string, ObjectTree> prefabs;
    std::map<std::string, MediaLoader> loaders;
    // The files being loaded, outermost first (loads nest: an asset's fields load others).
    std::vector<const std::string*> loading;
    std::unordered_map<std::string, std::string> found;  // Resolve's finds under `foundRoot`
    std::string foundRoot;
    // Each asset by the path and type it was asked for under `askedRoot`: the scene names the
    // same materials and clips hundreds of times.
    std::string askedRoot;
    std::unordered_map<std::string, Asset*> asked;
    std::string askedKey, resolveKey, candidateKey;  // the keys of the last look-ups, kept for their room
    // The files under the assets folder, listed once (FileIndex).
    std::string indexedRoot;
    bool indexed = false;
    bool indexComplete = false;
    std::unordered_set<std::string> files;  // relative paths of regular files
    // The build's pack of the assets folder.
    std::string packFile = DefaultPackFile();
    bool packOpened = false;
    std::unique_ptr<AssetPack> pack;
    std::string packCheckedRoot;
    bool packMatches = false;
    std::set<std::string, std::less<>> damaged;  // files of the pack whose bytes did not check out
};
DbState& Db() {
    // A load finds and asks for a few hundred names: room for them from the start, so the tables
    // are not made again and again as they fill.
    static DbState s = [] {
        DbState d;
        d.found.reserve(1024);
        d.asked.reserve(1024);
        return d;
    }();
    return s;
}

bool IsLoading(const std::string& file) {
    for (const std::string* f : Db().loading)
        if (*f == file) return true;
    return false;
}
// Notes `file` (which outlives the load) as being loaded until the note goes.
struct LoadingNote {
    explicit LoadingNote(const std::string& file) { Db().loading.push_back(&file); }
    ~LoadingNote() { Db().loading.pop_back(); }
    LoadingNote(const LoadingNote&) = delete;
    LoadingNote& operator=(const LoadingNote&) = delete;
};
const std::vector<std::string>& PrefabExtensions() {
    static const std::vector<std::string> extensions = {".prefab.json", ".json"};
    return extensions;
}

// The path joined to the assets folder as the file system's paths join ("root/path"; an absolute
// path stays as it is), put together as text: a load asks for a few hundred names. `room` is kept
// for an extension to come.
std::string FullPath(const std::string& path, std::size_t room = 0) {
    if (!path.empty() && path.front() == '/') return path;
    const std::string& root = Resources::AssetsRoot();
    if (root.empty()) return path;
    std::string full;
    full.reserve(root.size() + 1 + path.size() + room);
    full.append(root);
    if (root.back() != '/') full.push_back('/');
    full.append(path);
    return full;
}

// The pack the build made of the assets folder (AssetPack), opened on first use; null when
// there is none, it cannot be trusted (said once in the log) or it was made from another folder.
const AssetPack* Pack() {
    auto& db = Db();
    if (!db.packOpened) {
        db.packOpened = true;
        std::string error;
        db.pack = AssetPack::Open(db.packFile, error);
        if (!db.pack && !error.empty())
            Log::Warning("Assets pack " + error + "; the assets are read from their folder instead");
    }
    if (!db.pack) return nullptr;
    const std::string& root = Resources::AssetsRoot();
    if (db.packCheckedRoot != root) {
        db.packCheckedRoot = root;
        db.packMatches = AssetPack::NormalRoot(root) == db.pack->Root();
    }
    return db.packMatches ? db.pack.get() : nullptr;
}

// The file named by `fullPath` relative to the assets folder, when it lies in it as a plain path.
std::optional<std::string_view> InRoot(const AssetPack& pack, const std::string& fullPath) {
    const std::string& root = pack.Root();
    if (fullPath.size() <= root.size() + 1 || fullPath.compare(0, root.size(), root) != 0 ||
        fullPath[root.size()] != '/')
        return std::nullopt;
    return std::string_view(fullPath).substr(root.size() + 1);
}

// Lists every regular file under the assets folder, a directory read at a time: a start
// looked for some 400 files by name, one to three file-system queries each, where the folder
// holds about 40 directories. A folder too large to list whole is not listed (queries answer).
// With a pack, its table is the listing and nothing is read.
struct FileIndex {
    const AssetPack* pack = nullptr;
    const std::unordered_set<std::string>* files = nullptr;
    explicit operator bool() const { return pack || files; }
    bool Holds(const std::string& path) const { return pack ? pack->Contains(path) : files->count(path) > 0; }
};
FileIndex Index() {
    if (const AssetPack* pack = Pack()) return {pack, nullptr};
    auto& db = Db();
    std::string root = Resources::AssetsRoot();
    if (db.indexed && db.indexedRoot == root) return {nullptr, db.indexComplete ? &db.files : nullptr};
    db.indexed = true;
    db.indexedRoot = root;
    db.indexComplete = false;
    db.files.clear();
    std::vector<std::string> listed;
    if (!AssetPack::ListFolder(root, listed)) return {};
    db.files.insert(std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
    db.indexComplete = true;
    return {nullptr, &db.files};
}

// A plain relative path ("Prefabs/Box"), as the index holds them: no empty, "." or ".." part.
bool PlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Data assets may point at other assets and prefabs, never at scene objects.
class AssetContext : public LoadContext {
public:
    void DeferReference(std::string_view reference, std::function<std::string(Object*)>) override {
        throw LoadError("a data asset cannot refer to the scene object \"" + std::string(reference) + "\"");
    }
};
}  // namespace

std::string AssetDatabase::Root() { return Resources::AssetsRoot(); }
void AssetDatabase::SetRoot(std::string root) { Resources::SetAssetsRoot(root); }

namespace {
// Resolve's work: the file found, as kept in its table of finds (null when there is none). A
// find is put together where it is kept: the key in the kept look-up text, the file's path in
// the table's own entry, so a load's few hundred first looks make three texts each.
const std::string* ResolveKept(const std::string& path, const std::vector<std::string>& extensions) {
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    // Assets do not change while the game runs, so a file once found is remembered: the scene
    // names the same materials and clips hundreds of times, and each look cost a file-system
    // query or three. Only finds are kept (a missing file ends its load anyway), for one assets
    // folder at a time: changing it looks again.
    auto& db = Db();
    auto& found = db.found;
    if (const std::string& root = Resources::AssetsRoot(); db.foundRoot != root) {
        found.clear();
        db.foundRoot = root;
    }
    std::string& look = db.resolveKey;
    look.assign(path);
    for (auto& ext : extensions) {
        look += '\0';
        look += ext;
    }
    if (auto it = found.find(look); it != found.end()) return &it->second;
    std::size_t longest = 0;
    for (auto& ext : extensions) longest = std::max(longest, ext.size());
    std::string full = FullPath(path, longest);
    bool isFound = false;
    // The listing answers for the files it holds; a file it lacks (made since, or behind a
    // link) is looked for as before.
    const FileIndex index = PlainRelativePath(path) ? Index() : FileIndex{};
    if (index) {
        if (index.Holds(path)) {
            isFound = true;
        } else {
            std::string& candidate = db.candidateKey;
            for (auto& ext : extensions) {
                candidate.assign(path).append(ext);
                if (index.Holds(candidate)) {
                    full += ext;
                    isFound = true;
                    break;
                }
            }
        }
    }
    if (!isFound) {
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) {
            isFound = true;
        } else {
            for (auto& ext : extensions) {
                std::string candidate = full + ext;
                if (fs::is_regular_file(candidate, ec)) {
                    full = std::move(candidate);
                    isFound = true;
                    break;
                }
            }
        }
    }
    if (!isFound) return nullptr;
    return &found.emplace(look, std::move(full)).first->second;
}
}  // namespace

std::optional<std::string> AssetDatabase::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
    if (const std::string* file = ResolveKept(path, extensions)) return *file;
    return std::nullopt;
}

std::string AssetDatabase::NormalPath(const std::string& path) {
    // Every part between slashes a plain name (the first may be empty: an absolute path), and no
    // slash at the end: the normal form is the path itself. A load names its files so.
    bool plain = !path.empty() && path.back() != '/';
    for (size_t start = path.empty() || path.front() != '/' ? 0 : 1; plain;) {
        const size_t slash = path.find('/', start);
        const std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        if (part.empty() || part == "." || part == "..") plain = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (plain) return path;
    return fs::path(path).lexically_normal().string();
}

std::optional<std::string_view> AssetDatabase::PackedFile(const std::string& fullPath) {
    const AssetPack* pack = Pack();
    if (!pack) return std::nullopt;
    auto rel = InRoot(*pack, fullPath);
    if (!rel) return std::nullopt;
    std::string_view bytes;
    switch (pack->File(*rel, bytes)) {
    case AssetPack::Read::Found:
        return bytes;
    case AssetPack::Read::Damaged:
        // Read from the folder instead, said once a file.
        if (Db().damaged.emplace(*rel).second)
            Log::Warning("Assets pack " + Db().packFile + ": the bytes of " + std::string(*rel) +
                         " are damaged; the file is read from the assets folder");
        break;
    case AssetPack::Read::Missing:
        break;
    }
    return std::nullopt;
}

std::unique_ptr<JsonDocument> AssetDatabase::CookedDocument(const std::string& fullPath) {
    const AssetPack* pack = Pack();
    if (!pack) return nullptr;
    auto rel = InRoot(*pack, fullPath);
    if (!rel) return nullptr;
    std::optional<std::string_view> cooked = pack->Cooked(*rel);
    return cooked ? JsonDocument::ReadCooked(*cooked) : nullptr;
}

std::unique_ptr<JsonDocument> AssetDatabase::ReadDocument(const std::string& fullPath, std::string& parseError) {
    parseError.clear();
    if (auto cooked = CookedDocument(fullPath)) return cooked;
    auto packed = PackedFile(fullPath);
    std::string text;
    if (!packed && !ReadText(fullPath, text)) return nullptr;
    try {
        return packed ? JsonDocument::ReadBorrowed(*packed) : JsonDocument::Read(std::move(text));
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range
        parseError = e.what();
        return nullptr;
    }
}

bool AssetDatabase::IsFile(const std::string& fullPath) {
    if (const AssetPack* pack = Pack())
        if (auto rel = InRoot(*pack, fullPath); rel && pack->Contains(*rel)) return true;
    std::error_code ec;
    return fs::is_regular_file(fullPath, ec);
}

std::optional<std::vector<std::string>> AssetDatabase::PackedFolder(std::string_view folder) {
    const AssetPack* pack = Pack();
    if (!pack) return std::nullopt;
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    // The table is in byte order: the folder's files are one run of it.
    std::size_t lo = 0, hi = pack->FileCount();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (pack->Path(mid) < prefix) lo = mid + 1;
        else hi = mid;
    }
    for (std::size_t i = lo; i < pack->FileCount(); ++i) {
        std::string_view path = pack->Path(i);
        if (path.compare(0, prefix.size(), prefix) != 0) break;
        out.emplace_back(path.substr(prefix.size()));
    }
    return out;
}

bool AssetDatabase::ReadText(const std::string& fullPath, std::string& out) {
    // A file of the pack is copied out of it.
    if (auto packed = PackedFile(fullPath)) {
        out.assign(packed->data(), packed->size());
        return true;
    }
    // One read of the file's size: the stream copy this replaced read in 8 kB pieces and copied
    // the text twice, and a start reads some 300 files.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string text(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), '\0');
    size_t filled = 0;
    bool ok = true;
    auto readInto = [&](char* into, size_t room) {
        for (;;) {
            ssize_t n = ::read(fd, into, room);
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    while (filled < text.size()) {
        ssize_t n = readInto(text.data() + filled, text.size() - filled);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        filled += static_cast<size_t>(n);
    }
    text.resize(filled);
    // A file that reports no size (a pipe, a special file) is read to its end in pieces.
    if (ok && st.st_size == 0) {
        char piece[4096];
        for (;;) {
            ssize_t n = readInto(piece, sizeof piece);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            text.append(piece, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) return false;
    out = std::move(text);
    return true;
}

void AssetDatabase::RegisterLoader(const std::string& typeName, std::vector<std::string> extensions, Loader loader) {
    Db().loaders[typeName] = MediaLoader{std::move(extensions), std::move(loader)};
}

Asset* AssetDatabase::Load(const std::string& path, const std::string& expectedType, std::string* error) {
    auto fail = [&](const std::string& e) -> Asset* {
        if (error) *error = e;
        return nullptr;
    };
    auto& db = Db();
    if (db.askedRoot != Resources::AssetsRoot()) {
        db.asked.clear();
        db.askedRoot = Resources::AssetsRoot();
    }
    // Looked up through a text kept for it (an asset's own loads reuse it, so the key is copied
    // out before loading).
    db.askedKey.assign(path);
    db.askedKey += '\0';
    db.askedKey += expectedType;
    if (auto it = db.asked.find(db.askedKey); it != db.asked.end()) return it->second;
    std::string askedKey = db.askedKey;
    auto media = db.loaders.find(expectedType);
    static const std::vector<std::string> kDataExtensions = {".asset.json", ".json"};
    // The file as kept in Resolve's finds: it stays for the load (a nested load adds finds, and
    // a find's entry does not move).
    const std::string* resolved = ResolveKept(path, media != db.loaders.end() ? media->second.extensions : kDataExtensions);
    if (!resolved) return fail("asset \"" + path + "\" (" + expectedType + ") was not found under " + Root());
    auto cached = db.assets.find(*resolved);
    if (cached != db.assets.end()) {
        db.asked.emplace(std::move(askedKey), cached->second.get());
        return cached->second.get();
    }

    std::unique_ptr<Asset> asset;
    if (media != db.loaders.end()) {
        std::string e;
        asset = media->second.load(*resolved, e);
        if (!asset) return fail(*resolved + ": " + (e.empty() ? "could not be read" : e));
    } else {
        if (IsLoading(*resolved)) return fail(*resolved + ": the asset refers to itself");
        std::string parseError;
        std::unique_ptr<JsonDocument> read = ReadDocument(*resolved, parseError);
        if (!read) return fail(*resolved + ": " + (parseError.empty() ? "could not be read" : parseError));
        const JsonValue& doc = read->Root();
        const JsonValue* typeValue = doc.Find("type");
        if (!typeValue || !typeValue->IsString())
            return fail(*resolved + ": a data asset needs {\"type\": ..., \"fields\": {...}}");
        const std::string_view type = typeValue->String();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info || !info->createAsset) return fail(*resolved + ": unknown asset type \"" + std::string(type) + "\"");
        asset = info->createAsset();
        if (const JsonValue* fields = doc.Find("fields")) {
            LoadingNote note(*resolved);
            AssetContext ctx;
            try {
                if (!fields->IsObject()) throw LoadError("\"fields\" must be an object");
                for (const JsonMember& m : fields->Members()) {
                    const FieldInfo* f = info->FindField(m.key);
                    if (!f) throw LoadError("field \"" + std::string(m.key) + "\": no such field on " + std::string(type));
                    try {
                        f->read(info->assetToSelf(asset.get()), m.value, ctx);
                    } catch (const LoadError& e) {
                        throw LoadError("field \"" + std::string(m.key) + "\": " + e.what());
                    }
                }
            } catch (const LoadError& e) {
                return fail(*resolved + ": " + e.what());
            }
        }
    }
    asset->assetPath = path;
    asset->assetName = resolved->substr(resolved->rfind('/') + 1);  // the file's name (npos + 1 is 0)
    if (auto dot = asset->assetName.find('.'); dot != std::string::npos) asset->assetName.resize(dot);
    Asset* raw = asset.get();
    db.assets.emplace(*resolved, std::move(asset));
    db.asked.emplace(std::move(askedKey), raw);
    return raw;
}

GameObject* AssetDatabase::LoadPrefab(const std::string& path, std::string* error) {
    auto& db = Db();
    const std::string* resolved = ResolveKept(path, PrefabExtensions());
    if (!resolved) {
        if (error) *error = "prefab \"" + path + "\" was not found under " + Root();
        return nullptr;
    }
    auto cached = db.prefabs.find(*resolved);
    if (cached != db.prefabs.end()) return cached->second.root;
    if (IsLoading(*resolved)) {
        if (error) *error = *resolved + ": the prefab contains itself";
        return nullptr;
    }
    ObjectTree tree;
    std::string e;
    bool ok;
    {
        LoadingNote note(*resolved);
        ok = SceneLoader::LoadPrefabTree(*resolved, tree, e);
    }
    if (!ok) {
        if (error) *error = e;
        return nullptr;
    }
    GameObject* root = tree.root;
    db.prefabs.emplace(*resolved, std::move(tree));
    return root;
}

void AssetDatabase::UsePack(std::string file) {
    auto& db = Db();
    db.packFile = file.empty() ? DefaultPackFile() : std::move(file);
    db.packOpened = false;
    db.pack.reset();
    db.packCheckedRoot.clear();
    db.packMatches = false;
    db.damaged.clear();
    Clear();
}

std::string AssetDatabase::PackFile() { return Db().packFile; }

void AssetDatabase::Clear() {
    auto& db = Db();
    db.prefabs.clear();
    db.assets.clear();
    db.asked.clear();
    db.found.clear();
    db.indexed = false;
    db.files.clear();
}

}  // namespace engine
