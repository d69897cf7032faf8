#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/FieldIO.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using json = nlohmann::json;

// The keys an authored object may have, each found once per object in one pass over its members
// (they are in key order, each key once).
struct ObjectKeys {
    const JsonValue* name = nullptr;
    const JsonValue* id = nullptr;
    const JsonValue* layer = nullptr;
    const JsonValue* active = nullptr;
    const JsonValue* tag = nullptr;
    const JsonValue* position = nullptr;
    const JsonValue* rotation = nullptr;
    const JsonValue* scale = nullptr;
    const JsonValue* components = nullptr;
    const JsonValue* children = nullptr;
    const JsonValue* prefab = nullptr;
    const JsonMember* unknown = nullptr;  // the first key that is none of them

    explicit ObjectKeys(const JsonValue& o) {
        for (const JsonMember& m : o.Members()) {
            const JsonValue** slot = Slot(m.key);
            if (slot) *slot = &m.value;
            else if (!unknown && m.key != "static") unknown = &m;
        }
    }

private:
    const JsonValue** Slot(std::string_view key) {
        switch (key.size()) {
        case 2: return key == "id" ? &id : nullptr;
        case 3: return key == "tag" ? &tag : nullptr;
        case 4: return key == "name" ? &name : nullptr;
        case 5: return key == "layer" ? &layer : key == "scale" ? &scale : nullptr;
        case 6: return key == "active" ? &active : key == "prefab" ? &prefab : nullptr;
        case 8: return key == "position" ? &position : key == "rotation" ? &rotation : key == "children" ? &children : nullptr;
        case 10: return key == "components" ? &components : nullptr;
        default: return nullptr;
        }
    }
};

// Texts kept for the whole load in a few large blocks (deferred references, the objects they
// were written in, ids): a load keeps some two thousand short texts, each a block of its own
// when they were strings.
class TextArena {
public:
    std::string_view Keep(std::string_view text) {
        if (text.empty()) return {};
        if (text.size() > room_) {
            const size_t size = std::max(kBlock, text.size());
            blocks_.emplace_back(new char[size]);
            next_ = blocks_.back().get();
            room_ = size;
        }
        char* at = next_;
        std::memcpy(at, text.data(), text.size());
        next_ += text.size();
        room_ -= text.size();
        return {at, text.size()};
    }

private:
    static constexpr size_t kBlock = 16384;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t room_ = 0;
};

// What a load has found by the place of a name in its documents. A cooked document keeps each
// text once, so the components of one type in a prefab (dozens of rows of a list, say) name their
// type, their fields and their assets with the same bytes: a name met before is found by where
// it lies, without hashing or comparing its text. The finds are kept per thread in small tables,
// each stamped with the look-ups' generation: a builder takes a fresh one when it starts and
// whenever a document it read goes (its bytes may then hold another document), so a stale find
// is never taken. Texts that are not cooked lie at a new place each time and simply miss.
class NameFinds {
public:
    static std::uint32_t NewGeneration() { return ++Generation(); }

    struct Type {
        std::uint32_t generation = 0;
        std::uint32_t size = 0;
        const char* text = nullptr;
        const TypeInfo* info = nullptr;
    };
    struct Field {
        std::uint32_t generation = 0;
        std::uint32_t size = 0;
        const char* key = nullptr;
        const TypeInfo* type = nullptr;
        const FieldInfo* field = nullptr;
    };
    struct Named {  // an asset or a prefab by its path
        std::uint32_t generation = 0;
        std::uint32_t size = 0;
        const char* path = nullptr;
        const char* type = nullptr;  // the asset's expected type (null for a prefab)
        void* found = nullptr;
    };
    static Type& TypeAt(std::string_view text) { return Types()[Slot(text.data(), nullptr, kTypeBits)]; }
    static Field& FieldAt(const TypeInfo* type, std::string_view key) {
        return Fields()[Slot(key.data(), type, kFieldBits)];
    }
    static Named& NamedAt(std::string_view path, const char* type) { return Nameds()[Slot(path.data(), type, kNamedBits)]; }

private:
    static constexpr int kTypeBits = 6, kFieldBits = 8, kNamedBits = 7;
    static std::size_t Slot(const void* a, const void* b, int bits) {
        const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(a) ^ (reinterpret_cast<std::uintptr_t>(b) >> 3)) *
                                0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> (64 - bits));
    }
    static std::uint32_t& Generation() {
        thread_local std::uint32_t generation = 0;
        return generation;
    }
    static Type* Types() {
        thread_local Type types[std::size_t(1) << kTypeBits];
        return types;
    }
    static Field* Fields() {
        thread_local Field fields[std::size_t(1) << kFieldBits];
        return fields;
    }
    static Named* Nameds() {
        thread_local Named named[std::size_t(1) << kNamedBits];
        return named;
    }
};

class Builder : public LoadContext {
public:
    explicit Builder(World* world) : world_(world), finds_(NameFinds::NewGeneration()) {}

    // Reads one scene file (and, first, the files it includes).
    void LoadSceneFile(const std::string& fullPath) { LoadSceneDocument(ParseFile(fullPath), fullPath); }

    void LoadSceneText(std::string text, const std::string& file) { LoadSceneDocument(Parse(std::move(text), file), file); }

    void LoadSceneDocument(std::unique_ptr<JsonDocument> read, const std::string& file) {
        if (!files_.insert(file).second) throw LoadError(file + ": included twice (or includes itself)");
        const JsonValue& doc = read->Root();
        std::string saved = file_;
        file_ = file;
        if (!doc.IsObject()) throw LoadError(file + ": a scene is an object with \"objects\"");
        for (const JsonMember& m : doc.Members())
            if (m.key != "include" && m.key != "objects" && m.key != "name")
                throw LoadError(file + ": unknown key \"" + std::string(m.key) + "\"");
        if (const JsonValue* inc = doc.Find("include")) {
            if (!inc->IsArray()) throw LoadError(file + ": \"include\" must be a list of files");
            for (const JsonValue& i : inc->Items()) {
                if (!i.IsString()) throw LoadError(file + ": \"include\" must be a list of files");
                std::string rel(i.String());
                fs::path p = fs::path(file).parent_path() / rel;
                if (!AssetDatabase::IsFile(p.string())) {
                    auto resolved = AssetDatabase::Resolve(rel, {".scene.json", ".json"});
                    if (!resolved) throw LoadError(file + ": included file \"" + rel + "\" was not found");
                    p = *resolved;
                }
                LoadSceneFile(AssetDatabase::NormalPath(p.string()));
            }
            file_ = file;
        }
        if (const JsonValue* objs = doc.Find("objects")) {
            if (!objs->IsArray()) throw LoadError(file + ": \"objects\" must be a list");
            for (const JsonValue& o : objs->Items()) {
                ObjectTree tree;
                tree.root = BuildObject(o, nullptr, tree, "");
                trees_.push_back(std::move(tree));
            }
        }
        file_ = saved;
        // The document goes with this call: what was found by the places of its texts goes too.
        finds_ = NameFinds::NewGeneration();
    }

    // Reads a prefab file (one of the pack is read where it lies) into its dormant tree.
    void LoadPrefabFile(const std::string& file, ObjectTree& out) {
        std::unique_ptr<JsonDocument> read = ParseFile(file);
        file_ = file;
        const JsonValue* root = read->Root().Find("root");
        if (!root) throw LoadError(file + ": a prefab is {\"root\": {object}}");
        out.root = BuildObject(*root, nullptr, out, "");
    }

    // Runs every deferred reference; throws the first failure with its place.
    void ResolveAll() {
        for (auto& p : pending_) {
            Object* target = Lookup(p.reference, p.scope, p.where);
            if (!target) throw LoadError(p.where.Words() + ": reference \"" + std::string(p.reference) + "\" names no object");
            std::string error = p.apply(target);
            if (!error.empty()) throw LoadError(p.where.Words() + ": " + error);
        }
        pending_.clear();
    }

    std::vector<ObjectTree>& Trees() { return trees_; }

    // LoadContext
    void DeferReference(std::string_view reference, std::function<std::string(Object*)> apply) override {
        Place where;
        if (field_.path) {
            // The file's and the object's names are kept once however many references they hold.
            if (!field_.keptPath.data()) field_.keptPath = texts_.Keep(*field_.path);
            if (!fileName_ || *fileName_ != file_) fileName_ = &*fileNames_.insert(file_).first;
            where = {fileName_, field_.keptPath, field_.type, field_.info ? field_.info->name : std::string_view()};
        }
        // A scene defers some nine hundred references: room for many at once.
        if (pending_.capacity() == 0) pending_.reserve(128);
        pending_.push_back({texts_.Keep(reference), std::move(apply), where, scope_});
    }
    Asset* LoadFieldAsset(std::string_view path, const char* expectedType) override {
        NameFinds::Named& known = NameFinds::NamedAt(path, expectedType);
        if (Knows(known, path, expectedType)) return static_cast<Asset*>(known.found);
        Asset* a = LoadAsset(std::string(path), expectedType);
        known = {finds_, static_cast<std::uint32_t>(path.size()), path.data(), expectedType, a};
        return a;
    }
    GameObject* LoadFieldPrefab(std::string_view path) override {
        NameFinds::Named& known = NameFinds::NamedAt(path, nullptr);
        if (Knows(known, path, nullptr)) return static_cast<GameObject*>(known.found);
        GameObject* g = LoadPrefab(std::string(path));
        known = {finds_, static_cast<std::uint32_t>(path.size()), path.data(), nullptr, g};
        return g;
    }

private:
    // Where a deferred reference was written ("file: object /Path: component Type: field
    // \"name\""), put in words only for an error: a load defers a few thousand references.
    struct Place {
        const std::string* file = nullptr;
        std::string_view path;
        const std::string* type = nullptr;
        std::string_view field;
        std::string Words() const {
            if (!file) return {};
            return *file + ": object " + std::string(path) + ": component " + *type + ": field \"" + std::string(field) + "\"";
        }
    };
    struct Pending {
        std::string_view reference;  // kept in the load's texts
        std::function<std::string(Object*)> apply;
        Place where;
        int scope = 0;
    };
    // The ids an object can reach with "#id". A scene's files share one scope; a placed prefab
    // opens its own, so ids inside it do not clash with the scene's or with another placement of
    // the same prefab. References inside a prefab find its own ids first, then the enclosing
    // scope's. When the placement is built, its ids become reachable from the enclosing scope
    // too, unless two placements define the same id (a reference to it is then an error).
    //
    // A scope's ids are one open-addressing table over their hashes (at most half full): an id
    // defined here (`own`), one a placement inside published (`published`), or one several
    // placements define (`ambiguous`). A reference's hash is worked out once for every scope it
    // looks in.
    struct IdEntry {
        std::uint32_t hash = 0;
        bool filled = false;  // false for an empty slot
        std::string_view id;  // kept in the load's texts
        GameObject* own = nullptr;
        GameObject* published = nullptr;
        bool ambiguous = false;
    };
    struct Scope {
        std::vector<IdEntry> slots;
        size_t used = 0;
        int parent = -1;

        const IdEntry* Find(std::uint32_t hash, std::string_view id) const {
            if (slots.empty()) return nullptr;
            const size_t mask = slots.size() - 1;
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                const IdEntry& e = slots[at];
                if (!e.filled) return nullptr;
                if (e.hash == hash && e.id == id) return &e;
            }
        }
        // The entry of `id`, made when there is none (its text kept in `texts`).
        IdEntry& Get(std::uint32_t hash, std::string_view id, TextArena& texts) {
            if (2 * (used + 1) > slots.size()) Grow();
            const size_t mask = slots.size() - 1;
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                IdEntry& e = slots[at];
                if (!e.filled) {
                    e.filled = true;
                    e.hash = hash;
                    e.id = texts.Keep(id);
                    ++used;
                    return e;
                }
                if (e.hash == hash && e.id == id) return e;
            }
        }

    private:
        void Grow() {
            std::vector<IdEntry> old;
            old.swap(slots);
            slots.resize(std::max<size_t>(16, 2 * old.size()));
            const size_t mask = slots.size() - 1;
            for (IdEntry& e : old) {
                if (!e.filled) continue;
                size_t at = e.hash & mask;
                while (slots[at].filled) at = (at + 1) & mask;
                slots[at] = e;
            }
        }
    };
    static std::uint32_t IdHash(std::string_view id) { return detail::NameHash(id); }

    static std::unique_ptr<JsonDocument> Parse(std::string text, const std::string& file) {
        try {
            return JsonDocument::Read(std::move(text));
        } catch (const json::parse_error& e) {
            throw LoadError(file + ": " + e.what());
        }
    }
    // A file's document (a file of the assets pack is read from its cooked form, or its text
    // where it lies, without a copy).
    static std::unique_ptr<JsonDocument> ParseFile(const std::string& file) {
        std::string parseError;
        auto doc = AssetDatabase::ReadDocument(file, parseError);
        if (!doc) throw LoadError(file + ": " + (parseError.empty() ? "the file could not be read" : parseError));
        return doc;
    }

    std::string Where(const std::string& objectPath) const { return file_ + ": object " + objectPath; }
    std::string FieldWhere() const {
        if (!field_.path) return {};
        return Where(*field_.path) + ": component " + *field_.type + ": field \"" + std::string(field_.field) + "\"";
    }

    template <class T>
    T ReadValue(const JsonValue& v, const char* key, const std::string& objectPath) {
        T out{};
        try {
            FieldIO<T>::Read(out, v, *this);
        } catch (const LoadError& e) {
            throw LoadError(Where(objectPath) + ": \"" + key + "\": " + e.what());
        }
        return out;
    }

    GameObject* BuildObject(const JsonValue& o, Transform* parent, ObjectTree& tree, const std::string& parentPath) {
        if (!o.IsObject()) throw LoadError(file_ + ": object under " + (parentPath.empty() ? "/" : parentPath) + " must be a JSON object");
        const ObjectKeys keys(o);
        const JsonValue* nameValue = keys.name;
        std::string name = nameValue && nameValue->IsString() ? std::string(nameValue->String()) : "GameObject";
        // The object's path, in the text kept for its depth (the texts of the objects above it
        // stay as they are while it is built).
        const PathSlot slot(*this);
        std::string& path = slot.path;
        path.assign(parentPath).append("/").append(name);
        if (keys.unknown) throw LoadError(Where(path) + ": unknown key \"" + std::string(keys.unknown->key) + "\"");

        GameObject* g = nullptr;
        if (const JsonValue* prefab = keys.prefab) {
            if (!prefab->IsString()) throw LoadError(Where(path) + ": \"prefab\" must be a path");
            g = PlacePrefab(std::string(prefab->String()), parent, tree, parentPath, path);
            if (!nameValue) path = parentPath + "/" + g->name();  // the prefab root's own name
            else g->SetName(std::move(name));
        } else {
            g = tree.Add(GameObject::CreateDormant(std::move(name)));
        }
        if (parent) g->transform()->SetParent(parent, false);
        if (const JsonValue* id = keys.id) {
            if (!id->IsString()) throw LoadError(Where(path) + ": \"id\" must be a text");
            const std::string_view text = id->String();
            GameObject*& own = scopes_[static_cast<size_t>(scope_)].Get(IdHash(text), text, texts_).own;
            if (own) throw LoadError(Where(path) + ": id \"" + std::string(text) + "\" is used twice");
            own = g;
        }
        if (const JsonValue* v = keys.layer) {
            int layer = ReadValue<int>(*v, "layer", path);
            if (layer < 0 || layer > 31) throw LoadError(Where(path) + ": layer " + std::to_string(layer) + " is outside 0-31");
            g->SetLayer(layer);
        }
        if (const JsonValue* v = keys.tag) g->SetTag(ReadValue<std::string>(*v, "tag", path));
        if (const JsonValue* v = keys.active) g->SetActive(ReadValue<bool>(*v, "active", path));
        if (const JsonValue* v = keys.position) g->transform()->SetLocalPosition(ReadValue<glm::vec3>(*v, "position", path));
        if (const JsonValue* v = keys.rotation) g->transform()->SetLocalRotation(ReadValue<glm::quat>(*v, "rotation", path));
        if (const JsonValue* v = keys.scale) g->transform()->SetLocalScale(ReadValue<glm::vec3>(*v, "scale", path));

        if (const JsonValue* comps = keys.components) {
            if (!comps->IsArray()) throw LoadError(Where(path) + ": \"components\" must be a list");
            for (const JsonValue& c : comps->Items()) BuildComponent(c, g, path);
        }
        if (const JsonValue* kids = keys.children) {
            if (!kids->IsArray()) throw LoadError(Where(path) + ": \"children\" must be a list");
            for (const JsonValue& k : kids->Items()) BuildObject(k, g->transform(), tree, path);
        }
        return g;
    }

    // The document of a prefab file, read once per load however often it is placed.
    const JsonValue& PrefabDocument(const std::string& file) {
        auto it = prefabDocs_.find(file);
        if (it == prefabDocs_.end()) {
            it = prefabDocs_.emplace(file, ParseFile(file)).first;
        }
        return it->second->Root();
    }

    // Builds a prefab file's tree in place, as part of this load: its objects join the scene's
    // trees and its references resolve against its own ids first, then the scene's.
    GameObject* PlacePrefab(const std::string& prefab, Transform* parent, ObjectTree& tree, const std::string& parentPath,
                            const std::string& path) {
        // A load places the same few prefab files hundreds of times: each name is found once.
        auto known = prefabFiles_.find(prefab);
        if (known == prefabFiles_.end()) {
            auto resolved = AssetDatabase::Resolve(prefab, {".prefab.json", ".json"});
            if (!resolved) throw LoadError(Where(path) + ": prefab \"" + prefab + "\" was not found");
            known = prefabFiles_.emplace(prefab, AssetDatabase::NormalPath(*resolved)).first;
        }
        const std::string& file = known->second;
        if (std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end())
            throw LoadError(Where(path) + ": prefab \"" + prefab + "\" places itself");
        const JsonValue* root = PrefabDocument(file).Find("root");
        if (!root) throw LoadError(file + ": a prefab is {\"root\": {object}}");

        std::string savedFile = file_;
        int enclosing = scope_;
        scopes_.emplace_back().parent = enclosing;
        scope_ = static_cast<int>(scopes_.size()) - 1;
        prefabStack_.push_back(file);
        file_ = file;
        GameObject* g = BuildObject(*root, parent, tree, parentPath);
        file_ = savedFile;
        prefabStack_.pop_back();
        Publish(scopes_[static_cast<size_t>(scope_)], scopes_[static_cast<size_t>(enclosing)]);
        scope_ = enclosing;
        return g;
    }

    // Each id of `from` is offered as its own id, then as the one it published, then marked
    // ambiguous if it was: ids do not touch each other, so going id by id gives what going through
    // all own ids, then all published ones, then the ambiguous ones gave.
    void Publish(const Scope& from, Scope& to) {
        auto offer = [&](IdEntry& t, GameObject* g) {
            if (t.ambiguous) return;
            if (!t.published) t.published = g;
            else if (t.published != g) {
                t.published = nullptr;
                t.ambiguous = true;
            }
        };
        for (const IdEntry& e : from.slots) {
            if (!e.filled || (!e.own && !e.published && !e.ambiguous)) continue;
            IdEntry& t = to.Get(e.hash, e.id, texts_);
            if (e.own) offer(t, e.own);
            if (e.published) offer(t, e.published);
            if (e.ambiguous) {
                t.published = nullptr;
                t.ambiguous = true;
            }
        }
    }

    void BuildComponent(const JsonValue& c, GameObject* g, const std::string& path) {
        // Its keys in one pass over its members.
        const JsonValue* typeValue = nullptr;
        const JsonValue* fields = nullptr;
        const JsonValue* enabledValue = nullptr;
        const JsonMember* unknown = nullptr;
        for (const JsonMember& m : c.Members()) {
            if (m.key == "type") typeValue = &m.value;
            else if (m.key == "fields") fields = &m.value;
            else if (m.key == "enabled") enabledValue = &m.value;
            else if (!unknown) unknown = &m;
        }
        if (!typeValue || !typeValue->IsString())
            throw LoadError(Where(path) + ": a component needs {\"type\": ..., \"fields\": {...}}");
        const std::string_view type = typeValue->String();
        if (unknown)
            throw LoadError(Where(path) + ": component " + std::string(type) + ": unknown key \"" + std::string(unknown->key) + "\"");
        const TypeInfo* info = FindType(type);
        if (!info || !info->createComponent) throw LoadError(Where(path) + ": unknown component type \"" + std::string(type) + "\"");
        // A prefab instance may set fields of a component the prefab already has.
        Component* comp = nullptr;
        if (type == "Transform") comp = g->transform();
        else comp = g->AttachComponent(info->createComponent());
        if (enabledValue) {
            bool enabled = ReadValue<bool>(*enabledValue, "enabled", path);
            if (auto* b = TypeCast<Behaviour>(comp)) b->SetEnabled(enabled);
        }
        if (!fields) return;
        if (!fields->IsObject()) throw LoadError(Where(path) + ": component " + std::string(type) + ": \"fields\" must be an object");
        void* self = info->componentToSelf(comp);
        std::string_view keptPath;  // kept by the first reference the component defers
        for (const JsonMember& m : fields->Members()) {
            field_ = {&path, &info->name, m.key, nullptr, keptPath};
            const FieldInfo* f = FindField(*info, m.key);
            if (!f) throw LoadError(FieldWhere() + ": no such field");
            field_.info = f;
            try {
                f->read(self, m.value, *this);
            } catch (const LoadError& e) {
                throw LoadError(FieldWhere() + ": " + e.what());
            }
            keptPath = field_.keptPath;
        }
        field_ = {};
    }

    bool Knows(const NameFinds::Named& known, std::string_view path, const char* type) const {
        return known.generation == finds_ && known.path == path.data() && known.size == path.size() && known.type == type &&
               path.data();
    }
    const TypeInfo* FindType(std::string_view type) {
        NameFinds::Type& known = NameFinds::TypeAt(type);
        if (known.generation == finds_ && known.text == type.data() && known.size == type.size() && type.data())
            return known.info;
        const TypeInfo* info = TypeRegistry::Find(type);
        known = {finds_, static_cast<std::uint32_t>(type.size()), type.data(), info};
        return info;
    }
    const FieldInfo* FindField(const TypeInfo& type, std::string_view key) {
        NameFinds::Field& known = NameFinds::FieldAt(&type, key);
        if (known.generation == finds_ && known.key == key.data() && known.size == key.size() && known.type == &type &&
            key.data())
            return known.field;
        const FieldInfo* field = type.FindField(key);
        known = {finds_, static_cast<std::uint32_t>(key.size()), key.data(), &type, field};
        return field;
    }

    Object* Lookup(std::string_view ref, int scope, const Place& where) const {
        if (ref.empty()) return nullptr;
        if (ref[0] == '#') {
            const std::string_view id = ref.substr(1);
            const std::uint32_t hash = IdHash(id);
            for (int s = scope; s >= 0; s = scopes_[static_cast<size_t>(s)].parent) {
                const IdEntry* e = scopes_[static_cast<size_t>(s)].Find(hash, id);
                if (!e) continue;
                if (e->own) return e->own;
                if (e->published) return e->published;
                if (e->ambiguous)
                    throw LoadError(where.Words() + ": reference \"" + std::string(ref) +
                                    "\" is ambiguous: several placed prefabs define that id");
            }
            return nullptr;
        }
        std::string_view path = ref;
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        auto search = [&](GameObject* root) -> GameObject* {
            if (root->name() != first) return nullptr;
            if (slash == std::string_view::npos) return root;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        };
        for (auto& t : trees_)
            if (GameObject* g = search(t.root)) return g;
        if (world_)
            for (GameObject* r : world_->RootObjects())
                if (GameObject* g = search(r)) return g;
        return nullptr;
    }

    // The texts the objects' paths are put together in, one per depth of the objects being
    // built (a deque, so a text stays where it is as deeper ones are added): a path made for
    // each of a load's objects was an allocation each.
    std::deque<std::string> paths_;
    size_t depth_ = 0;
    struct PathSlot {
        Builder& builder;
        std::string& path;
        explicit PathSlot(Builder& b) : builder(b), path(b.PathAt(b.depth_++)) {}
        ~PathSlot() { --builder.depth_; }
        PathSlot(const PathSlot&) = delete;
        PathSlot& operator=(const PathSlot&) = delete;
    };
    std::string& PathAt(size_t depth) {
        while (paths_.size() <= depth) paths_.emplace_back();
        return paths_[depth];
    }

    World* world_;
    std::uint32_t finds_;  // the generation of this builder's NameFinds
    std::string file_;
    // The field being read. Its place in words is made only for an error or a deferred
    // reference: made for every field, it cost the load a few allocations per field.
    struct FieldPlace {
        const std::string* path = nullptr;
        const std::string* type = nullptr;  // the registry's name of the type
        std::string_view field;
        const FieldInfo* info = nullptr;
        std::string_view keptPath;  // `path` as kept for the references it defers (null until then)
    } field_;
    std::unordered_set<std::string> fileNames_;  // the files deferred references were written in
    const std::string* fileName_ = nullptr;      // the last of them
    TextArena texts_;                            // references, their objects' paths, ids
    std::unordered_map<std::string, std::string> prefabFiles_;  // prefab names placed, and their files
    std::set<std::string> files_;
    std::vector<Scope> scopes_{1};
    int scope_ = 0;
    std::vector<std::string> prefabStack_;  // prefab files being placed, to catch a prefab placing itself
    std::unordered_map<std::string, std::unique_ptr<JsonDocument>> prefabDocs_;
    std::vector<Pending> pending_;
    std::vector<ObjectTree> trees_;
};

SceneLoader::Result Finish(World& world, Builder& b) {
    SceneLoader::Result r;
    b.ResolveAll();
    world.SuspendActivation();
    for (auto& t : b.Trees()) r.roots.push_back(world.Adopt(std::move(t)));
    world.ResumeActivation();
    r.ok = true;
    return r;
}

}  // namespace

SceneLoader::Result SceneLoader::Load(World& world, const std::string& path) {
    Result r;
    auto resolved = AssetDatabase::Resolve(path, {".scene.json", ".json"});
    if (!resolved) {
        r.error = path + ": scene file not found";
        return r;
    }
    Builder b(&world);
    try {
        b.LoadSceneFile(AssetDatabase::NormalPath(*resolved));
        return Finish(world, b);
    } catch (const LoadError& e) {
        r.error = e.what();
    } catch (const std::exception& e) {
        r.error = *resolved + ": " + e.what();
    }
    return r;
}

SceneLoader::Result SceneLoader::LoadText(World& world, const std::string& text, const std::string& fileName) {
    Result r;
    Builder b(&world);
    try {
        b.LoadSceneText(text, fileName);
        return Finish(world, b);
    } catch (const LoadError& e) {
        r.error = e.what();
    } catch (const std::exception& e) {
        r.error = fileName + ": " + e.what();
    }
    return r;
}

bool SceneLoader::LoadPrefabTree(const std::string& path, ObjectTree& out, std::string& error) {
    Builder b(nullptr);
    try {
        b.LoadPrefabFile(path, out);
        b.ResolveAll();
        return true;
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
    }
    out = ObjectTree{};
    return false;
}

}  // namespace engine
