#include "engine/scene/TypeRegistry.h"

#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneEvent.h"

namespace engine {
namespace {
// Looked up by name for every authored component (a few thousand a start): hashed, and by the
// name's view, so no text is made for a look.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using TypeMap = std::unordered_map<std::string, TypeInfo, NameHash, std::equal_to<>>;
TypeMap& Types() {
    static TypeMap types = [] {
        TypeMap t;
        t.reserve(512);  // every type registers before main: no rehash on the way
        return t;
    }();
    return types;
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
void Fill(TypeInfo& info, void (*reflect)(TypeInfo&)) {
    info.fields.reserve(kFieldsWhileReflecting);
    reflect(info);
    if (info.fields.capacity() > info.fields.size()) info.fields.shrink_to_fit();
    if (info.methods.capacity() > info.methods.size()) info.methods.shrink_to_fit();
    info.IndexFields();
}

TypeInfo& NewEntry(const char* name) {
    TypeInfo& info = Types()[name];
    info = TypeInfo{};
    info.name = name;
    return info;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    const std::uint32_t hash = detail::NameHash(field);
    if (fieldHashes.size() == fields.size()) {
        for (size_t i = 0; i < fieldHashes.size(); ++i)
            if (fieldHashes[i] == hash && fields[i].name == field) return &fields[i];
        return nullptr;
    }
    for (auto& f : fields)
        if (f.hash == hash && f.name == field) return &f;
    return nullptr;
}

void TypeInfo::IndexFields() {
    fieldHashes.clear();
    fieldHashes.reserve(fields.size());
    for (const FieldInfo& f : fields) fieldHashes.push_back(f.hash);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

TypeInfo& TypeRegistry::Register(TypeInfo info) {
    auto& types = Types();
    std::string name = info.name;
    auto [it, inserted] = types.insert_or_assign(name, std::move(info));
    it->second.IndexFields();
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

void TypeRegistry::RemapReferences(Component& component, const RemapMap& map) {
    if (const TypeInfo* info = Find(component.TypeName())) RemapReferences(*info, component, map);
}

void TypeRegistry::RemapReferences(const TypeInfo& info, Component& component, const RemapMap& map) {
    if (!info.componentToSelf) return;
    void* self = info.componentToSelf(&component);
    for (auto& f : info.fields)
        if (f.HasReferences()) f.remap(self, map);
}

namespace detail {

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
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
        out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        return;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) throw LoadError("expected a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.Size(); ++i) c[i] = detail::ReadFloat(v[i]);
    out = {c[0], c[1], c[2], c[3]};
}

namespace detail {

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

void ReadStruct(const TypeInfo& info, void* object, const JsonValue& v, LoadContext& ctx) {
    if (!v.IsObject()) throw LoadError("expected an object, found " + JsonTypeName(v));
    for (const JsonMember& m : v.Members()) {
        const FieldInfo* f = info.FindField(m.key);
        if (!f) throw LoadError("unknown field \"" + std::string(m.key) + "\"");
        try {
            f->read(object, m.value, ctx);
        } catch (const LoadError& e) {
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
        ctx.DeferReference(target->String(), [place](Object* o) -> std::string {
            GameObject* g = o ? o->AsGameObject() : nullptr;
            if (!g) return "the call's target is not an object";
            place->target = Ref<GameObject>(g);
            return SceneEvent::Validate(*place);
        });
    }
}

void FieldIO<SceneEvent>::Remap(SceneEvent& e, const RemapMap& map) {
    for (auto& call : e.calls) FieldIO<Ref<GameObject>>::Remap(call.target, map);
}

}  // namespace engine
