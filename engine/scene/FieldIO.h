/*
 * Turns parsed JSON values into typed C++ fields, choosing the conversion at compile time from the
 * field's type; containers and records pass the work on to the types inside them. A value of the
 * wrong kind throws LoadError, and containers let it travel outwards, lists adding the item's
 * position. Plain values are written at once, while references given as text are handed to the
 * LoadContext with a callback that fills the field later. After objects are copied, Remap walks
 * the same structure and swaps references to originals for their copies.
 */
#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeCast.h"
#include "engine/scene/Asset.h"
#include "engine/scene/EnumRegistry.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/RemapMap.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class SceneEvent;
struct TypeInfo;
template <class T>
class TypeBuilder;

namespace detail {
template <class T>
std::string ReadableTypeName() {
    // The requires test lets a type without kTypeName still compile, with a general phrase in the
    // error text instead.
    if constexpr (requires { T::kTypeName; }) return T::kTypeName;
    else return "component of the field's type";
}
}  // namespace detail

// Reads one authored value into a field, and points references of copies at the copies.
// Specialised per kind of field; unsupported types fail to compile.
template <class M, class Enable = void>
struct FieldIO;

template <>
struct FieldIO<bool> {
    static constexpr bool kHasReferences = false;
    static void Read(bool& out, const JsonValue& v, LoadContext&) {
        if (v.IsBoolean()) out = v.Boolean();
        else if (v.IsWholeNumber()) out = v.Number<long long>() != 0;
        else throw LoadError("expected true or false, found " + JsonTypeName(v));
    }
    static void Remap(bool&, const RemapMap&) {}
};

template <class M>
struct FieldIO<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    // False tells callers that Remap has nothing to do for this kind of field; containers take the
    // flag from their element type.
    static constexpr bool kHasReferences = false;
    static void Read(M& out, const JsonValue& v, LoadContext&) {
        if (!v.IsNumber()) throw LoadError("expected a number, found " + JsonTypeName(v));
        if constexpr (std::is_integral_v<M>) {
            // A number not held as whole still passes when its fraction is zero: 3.0 is accepted
            // for an int, while 3.5 changes when cast to long long and back, and throws.
            if (!v.IsWholeNumber()) {
                double d = v.Number<double>();
                if (d != static_cast<double>(static_cast<long long>(d)))
                    throw LoadError("expected a whole number, found " + v.Dump());
            }
            long double d = v.Number<long double>();
            // Checked before the narrowing cast, which would otherwise wrap silently: 300 for an
            // unsigned 8-bit field exceeds 255 and throws, as does -1, since the lowest value
            // there is 0.
            if (d < static_cast<long double>(std::numeric_limits<M>::lowest()) ||
                d > static_cast<long double>(std::numeric_limits<M>::max()))
                throw LoadError("number " + v.Dump() + " is out of range");
            out = static_cast<M>(v.Number<long long>());
        } else {
            out = v.Number<M>();
        }
    }
    static void Remap(M&, const RemapMap&) {}
};

template <>
struct FieldIO<std::string> {
    static constexpr bool kHasReferences = false;
    static void Read(std::string& out, const JsonValue& v, LoadContext&) {
        if (!v.IsString()) throw LoadError("expected a text, found " + JsonTypeName(v));
        out = v.String();
    }
    static void Remap(std::string&, const RemapMap&) {}
};

template <class E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHasReferences = false;
    static void Read(E& out, const JsonValue& v, LoadContext&) {
        if (v.IsString()) {
            // Names must match a registered one exactly, including case. An enum that was never
            // registered rejects every name, and the message then calls it "enum".
            auto value = EnumRegistry<E>::FromName(v.String());
            if (!value) throw LoadError("unknown value \"" + std::string(v.String()) + "\" for " + EnumRegistry<E>::TypeName());
            out = *value;
        } else if (v.IsWholeNumber()) {
            // A number bypasses the registry, so it may give a value that has no registered name.
            out = static_cast<E>(v.Number<long long>());
        } else {
            throw LoadError("expected an enum name, found " + JsonTypeName(v));
        }
    }
    static void Remap(E&, const RemapMap&) {}
};

namespace detail {
inline float ReadFloat(const JsonValue& v) {
    if (!v.IsNumber()) throw LoadError("expected a number, found " + JsonTypeName(v));
    return v.Number<float>();
}
template <int N>
void ReadFloats(const JsonValue& v, float* out, const char* what) {
    // The length must match exactly: a list of two or four numbers for a vec3 throws rather than
    // being padded or cut.
    if (!v.IsArray() || v.Size() != N) throw LoadError(std::string("expected ") + what);
    // Writes through a pointer to the first component, so the target must hold N floats in a row.
    // An item that is not a number throws after the earlier ones have been stored.
    for (int i = 0; i < N; ++i) out[i] = ReadFloat(v[static_cast<size_t>(i)]);
}
}  // namespace detail

template <>
struct FieldIO<glm::vec2> {
    static constexpr bool kHasReferences = false;
    static void Read(glm::vec2& out, const JsonValue& v, LoadContext&) {
        detail::ReadFloats<2>(v, &out.x, "[x, y]");
    }
    static void Remap(glm::vec2&, const RemapMap&) {}
};
template <>
struct FieldIO<glm::vec3> {
    static constexpr bool kHasReferences = false;
    static void Read(glm::vec3& out, const JsonValue& v, LoadContext&) {
        detail::ReadFloats<3>(v, &out.x, "[x, y, z]");
    }
    static void Remap(glm::vec3&, const RemapMap&) {}
};
template <>
struct FieldIO<glm::vec4> {
    static constexpr bool kHasReferences = false;
    static void Read(glm::vec4& out, const JsonValue& v, LoadContext&) {
        detail::ReadFloats<4>(v, &out.x, "[x, y, z, w]");
    }
    static void Remap(glm::vec4&, const RemapMap&) {}
};
template <>
struct FieldIO<glm::quat> {
    static constexpr bool kHasReferences = false;
    // Three numbers are Euler degrees; four are x, y, z, w.
    static void Read(glm::quat& out, const JsonValue& v, LoadContext&) {
        // The item count alone chooses the form. Anything other than a list of three goes to the
        // four-number branch, whose error message names both forms.
        if (v.IsArray() && v.Size() == 3) {
            glm::vec3 e;
            detail::ReadFloats<3>(v, &e.x, "[x, y, z]");
            out = EulerToQuat(e);
        } else {
            float q[4];
            detail::ReadFloats<4>(v, q, "Euler [x, y, z] or quaternion [x, y, z, w]");
            // The constructor takes w first, while the authored order puts it last, hence q[3] in
            // front. Normalising makes the result a unit rotation: [0, 0, 0, 2] becomes x, y, z =
            // 0 and w = 1.
            out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
        }
    }
    static void Remap(glm::quat&, const RemapMap&) {}
};
template <>
struct FieldIO<Color> {
    static constexpr bool kHasReferences = false;
    static void Read(Color& out, const JsonValue& v, LoadContext&);
    static void Remap(Color&, const RemapMap&) {}
};

template <class X>
struct FieldIO<std::vector<X>> {
    static constexpr bool kHasReferences = FieldIO<X>::kHasReferences;
    static void Read(std::vector<X>& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsArray()) throw LoadError("expected a list, found " + JsonTypeName(v));
        // Clearing first makes resize build fresh elements, so nothing from an earlier value of
        // the field survives in them.
        out.clear();
        // The full size is set before any item is read, because a Ref element gives its own
        // address to a deferred callback. Growing the list item by item could move the elements
        // and leave those addresses dangling; the same holds for resizing it before the references
        // are resolved.
        out.resize(v.Size());
        for (size_t i = 0; i < v.Size(); ++i) {
            try {
                FieldIO<X>::Read(out[i], v[i], ctx);
            } catch (const LoadError& e) {
                // Positions count from 0 and nest outwards: a bad second number in the first inner
                // list reads "item 0: item 1: expected a number...".
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static void Remap(std::vector<X>& items, const RemapMap& map) {
        for (auto& x : items) FieldIO<X>::Remap(x, map);
    }
};

template <class X>
struct FieldIO<std::map<std::string, X>> {
    static constexpr bool kHasReferences = FieldIO<X>::kHasReferences;
    static void Read(std::map<std::string, X>& out, const JsonValue& v, LoadContext& ctx) {
        if (!v.IsObject()) throw LoadError("expected an object, found " + JsonTypeName(v));
        out.clear();
        // Each value is read in place inside its map entry. Map entries keep their address as
        // others are added, so references deferred from here stay valid while the map holds them.
        for (const JsonMember& m : v.Members()) FieldIO<X>::Read(out[std::string(m.key)], m.value, ctx);
    }
    static void Remap(std::map<std::string, X>& items, const RemapMap& map) {
        for (auto& [k, x] : items) FieldIO<X>::Remap(x, map);
    }
};

// References to live objects and components: "#id", "/Root/Child", or {"prefab": "path"}.
template <class T>
struct FieldIO<Ref<T>> {
    static constexpr bool kHasReferences = true;
    static void Read(Ref<T>& out, const JsonValue& v, LoadContext& ctx) {
        // Reset comes first, so an authored null, a failed read or a reference still waiting to be
        // resolved leaves the field empty instead of keeping its old target.
        out.Reset();
        if (v.IsNull()) return;
        // The callback keeps the field's address, not a copy, so the field must still exist at
        // that place when the callback runs.
        Ref<T>* target = &out;
        // Returns an error text, empty on success, instead of throwing, so that the prefab branch
        // and the deferred path can share it. The field is assigned only after every check has
        // passed.
        auto apply = [target](Object* o) -> std::string {
            GameObject* g = o ? o->AsGameObject() : nullptr;
            if (!g) return "the reference does not name an object";
            T* t = nullptr;
            // A reference always names a game object, and T decides what is taken from it: the
            // object itself, its transform, or its component of type T.
            if constexpr (std::is_same_v<T, GameObject>) t = g;
            else if constexpr (std::is_same_v<T, Transform>) t = g->transform();
            else t = g->template GetComponent<T>();
            if (!t) return "object \"" + g->name() + "\" has no " + detail::ReadableTypeName<T>();
            *target = Ref<T>(t);
            return {};
        };
        // The prefab form is resolved right here and its error thrown at once. An object without a
        // text under "prefab" falls through to the error below.
        const JsonValue* prefabPath = v.Find("prefab");
        if (prefabPath && prefabPath->IsString()) {
            GameObject* prefab = ctx.LoadFieldPrefab(prefabPath->String());
            std::string error = apply(prefab);
            if (!error.empty()) throw LoadError(error);
            return;
        }
        if (!v.IsString()) throw LoadError("expected a reference (\"#id\" or \"/Path\"), found " + JsonTypeName(v));
        // The named object may not exist yet while fields are being read, so only the text and the
        // callback are passed on.
        ctx.DeferReference(v.String(), apply);
    }
    static void Remap(Ref<T>& ref, const RemapMap& map) {
        Object* o = ref.GetObject();
        if (!o) return;
        auto it = map.find(o);
        // A target absent from the map was not among the copied objects, so the reference keeps
        // pointing at it.
        if (it == map.end()) return;
        ref = Ref<T>(TypeCast<T>(it->second));
    }
};

// Data assets and media by path under assets/.
template <class T>
struct FieldIO<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    // Copies share their assets, so these pointers are never remapped.
    static constexpr bool kHasReferences = false;
    static void Read(T*& out, const JsonValue& v, LoadContext& ctx) {
        out = nullptr;
        if (v.IsNull()) return;
        if (!v.IsString()) throw LoadError("expected an asset path, found " + JsonTypeName(v));
        Asset* a = ctx.LoadFieldAsset(v.String(), T::kTypeName);
        // The cast checks the loaded asset against the field's type; after a read that does not
        // throw, the field is null only when null was authored.
        out = TypeCast<T>(a);
        if (!out) throw LoadError("asset \"" + std::string(v.String()) + "\" is not a " + T::kTypeName);
    }
    static void Remap(T*&, const RemapMap&) {}
};

namespace detail {
// Components and assets are excluded even when they have a Reflect, because they are held through
// Ref or a pointer and not read as records inside a field.
template <class S>
concept ReflectedStruct = requires(TypeBuilder<S>& b) { S::Reflect(b); } && !std::is_base_of_v<Component, S> &&
                          !std::is_base_of_v<Asset, S>;
const TypeInfo& StructInfo(const char* key, void (*build)(TypeInfo&));
// Works on an untyped pointer plus type information, so info must describe the very type that
// object points to.
void ReadStruct(const TypeInfo& info, void* object, const JsonValue& v, LoadContext& ctx);
void RemapStruct(const TypeInfo& info, void* object, const RemapMap& map);
}  // namespace detail

// Plain records with their own Reflect (catalogue entries inside assets, settings rows...).
template <class S>
    requires detail::ReflectedStruct<S>
struct FieldIO<S> {
    static constexpr bool kHasReferences = true;  // checked per type at run time
    static const TypeInfo& Info();
    static void Read(S& out, const JsonValue& v, LoadContext& ctx) { detail::ReadStruct(Info(), &out, v, ctx); }
    static void Remap(S& s, const RemapMap& map) { detail::RemapStruct(Info(), &s, map); }
};

// Only declarations stand here, as SceneEvent is merely forward-declared above and the bodies need
// its full definition.
template <>
struct FieldIO<SceneEvent> {
    static constexpr bool kHasReferences = true;
    static void Read(SceneEvent& out, const JsonValue& v, LoadContext& ctx);
    static void Remap(SceneEvent& e, const RemapMap& map);
};

}  // namespace engine
