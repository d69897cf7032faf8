#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/RemapMap.h"

namespace engine {

class Object;
class Component;
class Asset;
class LoadContext;
class JsonValue;


namespace detail {
// One step from a reflected type to the base whose fields it inherits, after the steps of
// `outer` (null for the registered type itself). Made once per inherited base when the type
// reflects, and kept for the whole run.
struct BaseCast {
    void* (*cast)(void*) = nullptr;
    const BaseCast* outer = nullptr;
};
inline void* ToBase(const BaseCast* base, void* object) {
    return base ? base->cast(ToBase(base->outer, object)) : object;
}

// A member pointer kept as bytes in a reader, so the reader is plain data and a plain function.
template <size_t Room, class P>
void StoreMember(unsigned char (&into)[Room], P pointer) {
    static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= Room);
    std::memcpy(into, &pointer, sizeof(P));
}
template <class P>
P LoadMember(const unsigned char* from) {
    P pointer;
    std::memcpy(&pointer, from, sizeof(P));
    return pointer;
}

// What a method reader calls: a plain function and the method, copied into it.
template <class... Args>
struct MemberCall {
    void (*call)(const MemberCall& self, void* object, Args... args) = nullptr;
    const BaseCast* base = nullptr;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};

    explicit operator bool() const { return call != nullptr; }
    void operator()(void* object, Args... args) const { call(*this, object, args...); }
};

// The hash a type's, field's or id's name is found by: eight bytes a step (a multiply and a
// shift), the last few bytes read as one word, then mixed so that every byte reaches the low
// bits the tables use (ids such as "row-item-1" and "row-item-2" differ only in their last byte).
// A load hashes some fifteen thousand names, where a byte a step cost a multiply per byte.
inline std::uint32_t NameHash(std::string_view name) {
    const char* p = name.data();
    const std::size_t n = name.size();
    auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        h = (h ^ word(p + i)) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (const std::size_t rest = n - i; rest > 0) {
        std::uint64_t w = 0;
        if (n >= 8) {
            w = word(p + n - 8) >> (8 * (8 - rest));  // the last eight bytes, without those already taken
        } else {
            for (std::size_t b = 0; b < rest; ++b) w |= std::uint64_t(static_cast<unsigned char>(p[i + b])) << (8 * b);
        }
        h ^= w;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}
}  // namespace detail

// One authored field of a reflected type. `object` points at the exact type the field was
// registered for (a base-class field takes it to its base itself).
struct FieldInfo {
    using Reader = void (*)(const FieldInfo& field, void* object, const JsonValue& value, LoadContext& context);
    using Remapper = void (*)(const FieldInfo& field, void* object, const RemapMap& map);

    std::string_view name;  // the literal the type's Reflect gave
    std::uint32_t hash = 0;
    Reader reader = nullptr;
    Remapper remapper = nullptr;  // null for plain values
    const detail::BaseCast* base = nullptr;  // null for the type's own fields
    alignas(void*) unsigned char member[sizeof(void*)] = {};

    void read(void* object, const JsonValue& value, LoadContext& context) const { reader(*this, object, value, context); }
    bool HasReferences() const { return remapper != nullptr; }
    void remap(void* object, const RemapMap& map) const { remapper(*this, object, map); }
};

// A method that an authored scene event may call. The argument is the event's JSON argument
// (null when the method takes none).
struct MethodInfo {
    std::string_view name;
    detail::MemberCall<const nlohmann::json&> invoke;
    bool takesArgument = false;
    // Set for a method that takes a scene object or component: a scene event raised with a
    // run-time argument (SceneEvent::Invoke(Object*)) hands it over; null when it is not of the
    // method's type.
    detail::MemberCall<Object*> invokeWithObject;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    std::unique_ptr<Asset> (*createAsset)() = nullptr;
    // Converts a Component* / Asset* of this type to the pointer its fields expect.
    void* (*componentToSelf)(Component*) = nullptr;
    void* (*assetToSelf)(Asset*) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;

    // The fields by their names' hashes, made when the type is registered: a load finds a field
    // by name some ten thousand times, and a look at the slot of the name's hash (open addressing
    // in a table at most half full, each slot a field's place plus one, 0 for none) reads one or
    // two slots where a look along the fields read every field before it. Fields added later are
    // found by the fields themselves.
    std::vector<std::uint16_t> fieldSlots;
    std::size_t indexedFields = 0;  // how many fields the slots were made for
    void IndexFields();
};

// Every component and asset type, by name. Types register themselves from their .cpp files.
class TypeRegistry {
public:
    static TypeInfo& Register(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    // Points references inside a copied component at the copies named by `map`.
    static void RemapReferences(Component& component, const RemapMap& map);
    // The same for a component whose type the caller has looked up already.
    static void RemapReferences(const TypeInfo& info, Component& component, const RemapMap& map);
};

namespace detail {
// Adds a field to a type being reflected, or replaces the one of the same name a base gave.
void AddField(std::vector<FieldInfo>& fields, FieldInfo field);
// A step to a base, kept for the whole run.
const BaseCast* MakeBaseCast(void* (*cast)(void*), const BaseCast* outer);
// Registers a component or asset type: `reflect` fills in its fields and methods.
void RegisterComponentType(const char* name, std::unique_ptr<Component> (*create)(), void* (*toSelf)(Component*),
                           void (*reflect)(TypeInfo&));
void RegisterAssetType(const char* name, std::unique_ptr<Asset> (*create)(), void* (*toSelf)(Asset*),
                       void (*reflect)(TypeInfo&));
}  // namespace detail

}  // namespace engine

#include "engine/scene/FieldIO.h"

namespace engine {

namespace detail {
template <class T, class M>
void ReadMember(const FieldInfo& f, void* object, const JsonValue& v, LoadContext& ctx) {
    T* self = static_cast<T*>(ToBase(f.base, object));
    FieldIO<M>::Read(self->*LoadMember<M T::*>(f.member), v, ctx);
}
template <class T, class M>
void RemapMember(const FieldInfo& f, void* object, const RemapMap& map) {
    T* self = static_cast<T*>(ToBase(f.base, object));
    FieldIO<M>::Remap(self->*LoadMember<M T::*>(f.member), map);
}
template <class T, class P, class... Args>
T* MethodSelf(const MemberCall<Args...>& f, void* object, P& method) {
    method = LoadMember<P>(f.member);
    return static_cast<T*>(ToBase(f.base, object));
}
template <class D, class B>
void* CastToBase(void* object) {
    return static_cast<B*>(static_cast<D*>(object));
}
template <class T>
void CallMethod(const MemberCall<const nlohmann::json&>& f, void* object, const nlohmann::json&) {
    void (T::*method)();
    T* self = MethodSelf<T>(f, object, method);
    (self->*method)();
}
template <class T, class U>
void CallMethodWithNull(const MemberCall<const nlohmann::json&>& f, void* object, const nlohmann::json&) {
    void (T::*method)(U*);
    T* self = MethodSelf<T>(f, object, method);
    (self->*method)(nullptr);
}
template <class T, class U>
void CallMethodWithObject(const MemberCall<Object*>& f, void* object, Object* argument) {
    void (T::*method)(U*);
    T* self = MethodSelf<T>(f, object, method);
    (self->*method)(dynamic_cast<U*>(argument));
}
template <class T, class A>
void CallMethodWithValue(const MemberCall<const nlohmann::json&>& f, void* object, const nlohmann::json& argument) {
    using Arg = std::remove_cvref_t<A>;
    Arg value{};
    if (!argument.is_null()) value = argument.get<Arg>();
    void (T::*method)(A);
    T* self = MethodSelf<T>(f, object, method);
    (self->*method)(value);
}
}  // namespace detail

// What a type's Reflect is given. Every call only fills in a few plain values: all types reflect
// at start, a few thousand fields, before main.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    TypeBuilder(TypeInfo& info, const detail::BaseCast* base) : info_(info), base_(base) {}

    template <size_t N, class M>
    TypeBuilder& Field(const char (&name)[N], M T::*member) {
        FieldInfo f;
        f.name = std::string_view(name, N - 1);
        f.reader = &detail::ReadMember<T, M>;
        if constexpr (FieldIO<M>::kHasReferences) f.remapper = &detail::RemapMember<T, M>;
        f.base = base_;
        detail::StoreMember(f.member, member);
        detail::AddField(info_.fields, f);
        return *this;
    }

    // Adds the fields and methods the base class reflects.
    template <class B>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        TypeBuilder<B> base(info_, detail::MakeBaseCast(&detail::CastToBase<T, B>, base_));
        B::Reflect(base);
        return *this;
    }

    template <size_t N>
    TypeBuilder& Method(const char (&name)[N], void (T::*method)()) {
        MethodInfo m;
        m.name = std::string_view(name, N - 1);
        m.invoke.call = &detail::CallMethod<T>;
        m.invoke.base = base_;
        detail::StoreMember(m.invoke.member, method);
        info_.methods.push_back(m);
        return *this;
    }
    template <size_t N, class U>
        requires std::is_base_of_v<Object, U>
    TypeBuilder& Method(const char (&name)[N], void (T::*method)(U*)) {
        MethodInfo m;
        m.name = std::string_view(name, N - 1);
        m.takesArgument = true;
        m.invoke.call = &detail::CallMethodWithNull<T, U>;
        m.invoke.base = base_;
        detail::StoreMember(m.invoke.member, method);
        m.invokeWithObject.call = &detail::CallMethodWithObject<T, U>;
        m.invokeWithObject.base = base_;
        detail::StoreMember(m.invokeWithObject.member, method);
        info_.methods.push_back(m);
        return *this;
    }
    template <size_t N, class A>
        requires(!std::is_pointer_v<A>)
    TypeBuilder& Method(const char (&name)[N], void (T::*method)(A)) {
        MethodInfo m;
        m.name = std::string_view(name, N - 1);
        m.takesArgument = true;
        m.invoke.call = &detail::CallMethodWithValue<T, A>;
        m.invoke.base = base_;
        detail::StoreMember(m.invoke.member, method);
        info_.methods.push_back(m);
        return *this;
    }

private:
    TypeInfo& info_;
    const detail::BaseCast* base_ = nullptr;
};

template <class S>
    requires detail::ReflectedStruct<S>
const TypeInfo& FieldIO<S>::Info() {
    // Found once: every read of such a field asks for it.
    static const TypeInfo& info = detail::StructInfo(typeid(S).name(), [](TypeInfo& info) {
        TypeBuilder<S> b(info);
        S::Reflect(b);
    });
    return info;
}

namespace detail {
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class T>
void ReflectInto(TypeInfo& info) {
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}

template <class T>
std::unique_ptr<Component> CreateComponent() {
    return std::make_unique<T>();
}
template <class T>
void* ComponentToSelf(Component* c) {
    return static_cast<T*>(c);
}
template <class T>
std::unique_ptr<Asset> CreateAsset() {
    return std::make_unique<T>();
}
template <class T>
void* AssetToSelf(Asset* a) {
    return static_cast<T*>(a);
}

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        RegisterComponentType(name, &CreateComponent<T>, &ComponentToSelf<T>, &ReflectInto<T>);
    }
};

template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* name) { RegisterAssetType(name, &CreateAsset<T>, &AssetToSelf<T>, &ReflectInto<T>); }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT(Type) \
    static ::engine::detail::ComponentRegistrar<Type> ENGINE_CONCAT(engine_component_registrar_, __LINE__)(Type::kTypeName)
#define ENGINE_REGISTER_ASSET(Type) \
    static ::engine::detail::AssetRegistrar<Type> ENGINE_CONCAT(engine_asset_registrar_, __LINE__)(Type::kTypeName)
