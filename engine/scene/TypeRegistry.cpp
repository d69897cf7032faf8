/*
 * Types register themselves by name here, and loading, copying and field reading then look up
 * their fields and act on them. Registration resets or creates a map entry, lets the type reflect
 * its fields into it, then indexes those fields by hash; a second table indexes the type names.
 * Readers for colours, nested structs and scene events turn JSON into values and throw LoadError
 * on bad input, while the remap functions point copied references at their copies. The type map
 * and its slots take no lock, unlike the list of base steps, so registering must not overlap with
 * look-ups on other threads.
 */
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneEvent.h"

namespace engine {
namespace {
// The types by name, each kept where it was first put (the look-up table points at them).
using TypeMap = std::unordered_map<std::string, TypeInfo>;
// Built on first call rather than as a global, so types registering from other source files before
// main find it ready whatever order those files initialise in. Map nodes keep their address even
// on a rehash, which lets slots and callers hold plain pointers to a TypeInfo.
TypeMap& Types() {
    static TypeMap types = [] {
        TypeMap t;
        t.reserve(512);  // every type registers before main: no rehash on the way
        return t;
    }();
    return types;
}

// Looked up by name for every authored component and data asset (a few thousand a start): an
// open-addressing table over the names' hashes, at most half full, so a look is the name's hash
// and one or two slots, with no text made and no division.
struct TypeSlot {
    // Compared before the name, so a slot holding another name is nearly always passed over
    // without comparing text.
    std::uint32_t hash = 0;
    const std::string* name = nullptr;  // the map's key; null for an empty slot
    const TypeInfo* info = nullptr;
};
std::vector<TypeSlot>& TypeSlots() {
    static std::vector<TypeSlot> slots;
    return slots;
}
std::size_t& TypeSlotsUsed() {
    static std::size_t used = 0;
    return used;
}
void PutSlot(std::vector<TypeSlot>& slots, std::uint32_t hash, const std::string* name, const TypeInfo* info) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        if (!slots[at].name) {
            slots[at] = {hash, name, info};
            return;
        }
    }
}
// Notes a type newly put in the map.
void IndexType(const std::string& name, const TypeInfo& info) {
    auto& slots = TypeSlots();
    std::size_t& used = TypeSlotsUsed();
    if (2 * (used + 1) > slots.size()) {
        std::vector<TypeSlot> grown(std::max<std::size_t>(1024, 4 * (used + 1)));
        for (const TypeSlot& s : slots)
            if (s.name) PutSlot(grown, s.hash, s.name, s.info);
        slots.swap(grown);
    }
    PutSlot(slots, detail::NameHash(name), &name, &info);
    ++used;
}

// Steps to bases, made while types reflect and kept for the whole run (blocks, so the
// addresses stay).
std::mutex g_baseCastsMutex;
std::deque<detail::BaseCast>& BaseCasts() {
    static std::deque<detail::BaseCast> casts;
    return casts;
}

// A type's fields are gathered here while it reflects, then kept in a list of their exact size.
constexpr size_t kFieldsWhileReflecting = 64;
// Room for the fields is taken up front so a typical type adds them without reallocating. Indexing
// comes last: a field added after it makes FindField fall back to walking the list.
void Fill(TypeInfo& info, void (*reflect)(TypeInfo&)) {
    info.fields.reserve(kFieldsWhileReflecting);
    reflect(info);
    if (info.fields.capacity() > info.fields.size()) info.fields.shrink_to_fit();
    if (info.methods.capacity() > info.methods.size()) info.methods.shrink_to_fit();
    info.IndexFields();
}

// Registering a name again empties its entry in place, so pointers already handed out by Find see
// the new contents. The slot already points at that entry, hence IndexType runs just for a new
// name.
TypeInfo& NewEntry(const char* name) {
    auto [it, added] = Types().try_emplace(name);
    if (added) IndexType(it->first, it->second);
    TypeInfo& info = it->second;
    info = TypeInfo{};
    info.name = name;
    return info;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    const std::uint32_t hash = detail::NameHash(field);
    // The index is used just while it covers as many fields as the list holds; during reflection,
    // or after a later addition, the walk below answers instead. The empty check also matters for
    // a type without fields, where both counts are 0 and the mask would wrap round.
    if (indexedFields == fields.size() && !fieldSlots.empty()) {
        const std::size_t mask = fieldSlots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint16_t slot = fieldSlots[at];
            // Slots hold the field's position plus one, so 0 can mean empty: the first field is
            // stored as 1. At least half the slots are empty, so the probe ends.
            if (slot == 0) return nullptr;
            const FieldInfo& f = fields[slot - 1u];
            if (f.hash == hash && f.name == field) return &f;
        }
    }
    for (auto& f : fields)
        if (f.hash == hash && f.name == field) return &f;
    return nullptr;
}

void TypeInfo::IndexFields() {
    fieldSlots.clear();
    indexedFields = 0;
    // A type's fields number far fewer than a slot can hold; one past it is found along them.
    if (fields.empty() || fields.size() >= 0x8000) return;
    // The size stays a power of two so that masking can stand in for a remainder, and at least
    // twice the field count: 2 fields get 4 slots, 3 get 8, 5 get 16.
    std::size_t size = 4;
    while (size < 2 * fields.size()) size *= 2;
    fieldSlots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        for (std::size_t at = f.hash & mask;; at = (at + 1) & mask) {
            const std::uint16_t slot = fieldSlots[at];
            if (slot == 0) {
                fieldSlots[at] = static_cast<std::uint16_t>(i + 1);
                break;
            }
            // The first field of a name is the one found, as along the fields.
            const FieldInfo& other = fields[slot - 1u];
            if (other.hash == f.hash && other.name == f.name) break;
        }
    }
    // Set last, as the mark that the index matches the list; the early return above leaves it at 0
    // with no slots.
    indexedFields = fields.size();
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

TypeInfo& TypeRegistry::Register(TypeInfo info) {
    auto& types = Types();
    // Copied out first because info itself is moved into the map by the next call. A name already
    // present has its contents replaced at the same address.
    std::string name = info.name;
    auto [it, inserted] = types.insert_or_assign(name, std::move(info));
    if (inserted) IndexType(it->first, it->second);
    it->second.IndexFields();
    return it->second;
}

// Returns null for an unknown name, and also before the first registration, when there are no
// slots to mask. Entries are not removed, so the first empty slot on the probe means the name is
// absent.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto& slots = TypeSlots();
    if (slots.empty()) return nullptr;
    const std::uint32_t hash = detail::NameHash(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const TypeSlot& s = slots[at];
        if (!s.name) return nullptr;
        if (s.hash == hash && *s.name == name) return s.info;
    }
}

void TypeRegistry::RemapReferences(Component& component, const RemapMap& map) {
    if (const TypeInfo* info = Find(component.TypeName())) RemapReferences(*info, component, map);
}

// Takes the type already looked up, which spares callers such as TreeCopy a search per component.
// Field functions expect the pointer componentToSelf returns, not the Component address, as the
// two can differ when a type has several bases. Types without that function, such as assets, are
// left alone.
void TypeRegistry::RemapReferences(const TypeInfo& info, Component& component, const RemapMap& map) {
    if (!info.componentToSelf) return;
    void* self = info.componentToSelf(&component);
    for (auto& f : info.fields)
        if (f.HasReferences()) f.remap(self, map);
}

namespace detail {

// A field with a name already in the list replaces the earlier one at its position, so names stay
// unique and the order holds. The hash is set here because look-ups compare it before the name.
void AddField(std::vector<FieldInfo>& fields, FieldInfo field) {
    field.hash = NameHash(field.name);
    for (auto& existing : fields)
        if (existing.hash == field.hash && existing.name == field.name) {
            existing = field;
            return;
        }
    fields.push_back(field);
}

const BaseCast* MakeBaseCast(void* (*cast)(void*), const BaseCast* outer) {
    // Guards the shared list while it grows. The returned pointer outlives the lock, since adding
    // at the end of a deque does not move earlier elements; outer is kept as a pointer and must
    // last as long.
    std::lock_guard lock(g_baseCastsMutex);
    return &BaseCasts().emplace_back(BaseCast{cast, outer});
}

void RegisterComponentType(const char* name, std::unique_ptr<Component> (*create)(), void* (*toSelf)(Component*),
                           void (*reflect)(TypeInfo&)) {
    TypeInfo& info = NewEntry(name);
    info.createComponent = create;
    info.componentToSelf = toSelf;
    Fill(info, reflect);
}

void RegisterAssetType(const char* name, std::unique_ptr<Asset> (*create)(), void* (*toSelf)(Asset*),
                       void (*reflect)(TypeInfo&)) {
    TypeInfo& info = NewEntry(name);
    info.createAsset = create;
    info.assetToSelf = toSelf;
    Fill(info, reflect);
}

}  // namespace detail

void FieldIO<Color>::Read(Color& out, const JsonValue& v, LoadContext&) {
    if (v.IsString()) {
        std::string s(v.String());
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // Checked before std::stoi, which would otherwise take signs and spaces or throw its own
        // exceptions instead of a LoadError.
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Each pair of hex digits becomes 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and 0,
        // with alpha 1 as no fourth pair is given.
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
        out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        return;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) throw LoadError("expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha stays 1 when three numbers are given. Unlike the text form, the numbers are not
    // divided by 255.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.Size(); ++i) c[i] = detail::ReadFloat(v[i]);
    out = {c[0], c[1], c[2], c[3]};
}

namespace detail {

// Builds a struct's field list on first request and returns the same one afterwards. The key alone
// identifies the struct, so two structs sharing a key would share the first one's fields.
// References stay valid as std::map nodes do not move.
const TypeInfo& StructInfo(const char* key, void (*build)(TypeInfo&)) {
    static std::map<std::string, TypeInfo> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TypeInfo info;
    info.name = key;
    build(info);
    info.IndexFields();
    return cache.emplace(key, std::move(info)).first->second;
}

// Walks the JSON keys rather than the fields, so a field left out keeps the value it had. On an
// error, fields read before it have already been written.
void ReadStruct(const TypeInfo& info, void* object, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsObject()) throw LoadError("expected an object, found " + JsonTypeName(v));
    for (const JsonMember& m : v.Members()) {
        const FieldInfo* f = info.FindField(m.key);
        if (!f) throw LoadError("unknown field \"" + std::string(m.key) + "\"");
        try {
            f->read(object, m.value, ctx);
        } catch (const LoadError& e) {
            // Each level puts its own name in front, so a bad value in a nested struct reads as
            // field "a": field "b": and then the cause.
            throw LoadError("field \"" + std::string(m.key) + "\": " + e.what());
        }
    }
}

void RemapStruct(const TypeInfo& info, void* object, const RemapMap& map) {
    for (auto& f : info.fields)
        if (f.HasReferences()) f.remap(object, map);
}


}  // namespace detail

void FieldIO<SceneEvent>::Read(SceneEvent& out, const JsonValue& v, LoadContext& ctx) {
    out.calls.clear();
    if (v.IsNull()) return;
    if (!v.IsArray()) throw LoadError("expected a list of calls, found " + JsonTypeName(v));
    // Sized in full before the loop because the deferred callbacks below keep pointers to its
    // elements. The list must not grow, shrink or move until the references are resolved.
    out.calls.resize(v.Size());
    for (size_t i = 0; i < v.Size(); ++i) {
        const JsonValue& c = v[i];
        const JsonValue* target = c.Find("target");
        const JsonValue* method = c.Find("method");
        if (!target || !method || !method->IsString())
            throw LoadError("call " + std::to_string(i) + ": expected {\"target\", \"component\", \"method\"}");
        SceneEvent::Call& call = out.calls[i];
        call.method = method->String();
        if (const JsonValue* component = c.Find("component")) {
            if (!component->IsString()) throw LoadError("call " + std::to_string(i) + ": component must be a text");
            call.component = component->String();
        }
        if (const JsonValue* arg = c.Find("arg")) call.argument = arg->ToJson();
        if (!target->IsString()) throw LoadError("call " + std::to_string(i) + ": target must be a reference");
        SceneEvent::Call* place = &call;
        // The target may not exist yet, so it is filled in once references are resolved. Validate
        // runs there too, after the target is set, and its text is handed back as the result.
        ctx.DeferReference(target->String(), [place](Object* o) -> std::string {
            GameObject* g = o ? o->AsGameObject() : nullptr;
            if (!g) return "the call's target is not an object";
            place->target = Ref<GameObject>(g);
            return SceneEvent::Validate(*place);
        });
    }
}

// Just the targets need remapping: component and method are held as names, which mean the same in
// the copy.
void FieldIO<SceneEvent>::Remap(SceneEvent& e, const RemapMap& map) {
    for (auto& call : e.calls) FieldIO<Ref<GameObject>>::Remap(call.target, map);
}

}  // namespace engine
