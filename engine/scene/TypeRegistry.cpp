#include "engine/scene/TypeRegistry.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneEvent.h"

namespace engine {
namespace {
std::map<std::string, TypeInfo, std::less<>>& Types() {
    static std::map<std::string, TypeInfo, std::less<>> types;
    return types;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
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
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

void TypeRegistry::RemapReferences(Component& component, const RemapMap& map) {
    const TypeInfo* info = Find(component.TypeName());
    if (!info || !info->componentToSelf) return;
    void* self = info->componentToSelf(&component);
    for (auto& f : info->fields)
        if (f.remap) f.remap(self, map);
}

std::string JsonTypeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

void FieldIO<Color>::Read(Color& out, const nlohmann::json& v, LoadContext&) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
        out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw LoadError("expected a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) c[i] = detail::ReadFloat(v[i]);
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
    return cache.emplace(key, std::move(info)).first->second;
}

void ReadStruct(const TypeInfo& info, void* object, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw LoadError("expected an object, found " + JsonTypeName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) throw LoadError("unknown field \"" + it.key() + "\"");
        try {
            f->read(object, it.value(), ctx);
        } catch (const LoadError& e) {
            throw LoadError("field \"" + it.key() + "\": " + e.what());
        }
    }
}

void RemapStruct(const TypeInfo& info, void* object, const RemapMap& map) {
    for (auto& f : info.fields)
        if (f.remap) f.remap(object, map);
}


}  // namespace detail

void FieldIO<SceneEvent>::Read(SceneEvent& out, const nlohmann::json& v, LoadContext& ctx) {
    out.calls.clear();
    if (v.is_null()) return;
    if (!v.is_array()) throw LoadError("expected a list of calls, found " + JsonTypeName(v));
    out.calls.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& c = v[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string())
            throw LoadError("call " + std::to_string(i) + ": expected {\"target\", \"component\", \"method\"}");
        SceneEvent::Call& call = out.calls[i];
        call.method = c["method"].get<std::string>();
        if (c.contains("component")) {
            if (!c["component"].is_string()) throw LoadError("call " + std::to_string(i) + ": component must be a text");
            call.component = c["component"].get<std::string>();
        }
        if (c.contains("arg")) call.argument = c["arg"];
        if (!c["target"].is_string()) throw LoadError("call " + std::to_string(i) + ": target must be a reference");
        SceneEvent::Call* target = &call;
        ctx.DeferReference(c["target"].get<std::string>(), [target](Object* o) -> std::string {
            auto* g = dynamic_cast<GameObject*>(o);
            if (!g) return "the call's target is not an object";
            target->target = Ref<GameObject>(g);
            return SceneEvent::Validate(*target);
        });
    }
}

void FieldIO<SceneEvent>::Remap(SceneEvent& e, const RemapMap& map) {
    for (auto& call : e.calls) FieldIO<Ref<GameObject>>::Remap(call.target, map);
}

}  // namespace engine
