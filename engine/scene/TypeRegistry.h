#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class Component;
class Asset;
class LoadContext;
class JsonValue;

using RemapMap = std::unordered_map<const Object*, Object*>;

// One authored field of a reflected type. `object` points at the exact type the field was
// registered for (the builder adjusts base-class fields).
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const JsonValue& value, LoadContext& context)> read;
    std::function<void(void* object, const RemapMap& map)> remap;  // empty for plain values
};

// A method that an authored scene event may call. The argument is the event's JSON argument
// (null when the method takes none).
struct MethodInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& argument)> invoke;
    bool takesArgument = false;
    // Set for a method that takes a scene object or component: a scene event raised with a
    // run-time argument (SceneEvent::Invoke(Object*)) hands it over; null when it is not of the
    // method's type.
    std::function<void(void* object, Object* argument)> invokeWithObject;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    // Converts a Component* / Asset* of this type to the pointer its fields expect.
    std::function<void*(Component*)> componentToSelf;
    std::function<void*(Asset*)> assetToSelf;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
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

}  // namespace engine

#include "engine/scene/FieldIO.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    TypeBuilder(TypeInfo& info, std::function<void*(void*)> adjust) : info_(info), adjust_(std::move(adjust)) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        if (!adjust_) {
            // A type's own field: the reader holds the member alone, small enough to live inside
            // its std::function (every type reflects at start, a few thousand fields, before main).
            f.read = [member](void* obj, const JsonValue& v, LoadContext& ctx) {
                FieldIO<M>::Read(static_cast<T*>(obj)->*member, v, ctx);
            };
            if constexpr (FieldIO<M>::kHasReferences) {
                f.remap = [member](void* obj, const RemapMap& map) { FieldIO<M>::Remap(static_cast<T*>(obj)->*member, map); };
            }
        } else {
            auto adjust = adjust_;
            f.read = [member, adjust](void* obj, const JsonValue& v, LoadContext& ctx) {
                FieldIO<M>::Read(static_cast<T*>(adjust(obj))->*member, v, ctx);
            };
            if constexpr (FieldIO<M>::kHasReferences) {
                f.remap = [member, adjust](void* obj, const RemapMap& map) {
                    FieldIO<M>::Remap(static_cast<T*>(adjust(obj))->*member, map);
                };
            }
        }
        Replace(std::move(f));
        return *this;
    }

    // Adds the fields and methods the base class reflects.
    template <class B>
    TypeBuilder& Inherit() {
        auto outer = adjust_;
        TypeBuilder<B> base(info_, [outer](void* obj) -> void* {
            T* self = static_cast<T*>(outer ? outer(obj) : obj);
            return static_cast<B*>(self);
        });
        B::Reflect(base);
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)()) {
        auto adjust = adjust_;
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [method, adjust](void* obj, const nlohmann::json&) {
            T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
            (self->*method)();
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class U>
        requires std::is_base_of_v<Object, U>
    TypeBuilder& Method(std::string name, void (T::*method)(U*)) {
        auto adjust = adjust_;
        MethodInfo m;
        m.name = std::move(name);
        m.takesArgument = true;
        m.invoke = [method, adjust](void* obj, const nlohmann::json&) {
            T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
            (self->*method)(nullptr);
        };
        m.invokeWithObject = [method, adjust](void* obj, Object* arg) {
            T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
            (self->*method)(dynamic_cast<U*>(arg));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class A>
        requires(!std::is_pointer_v<A>)
    TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        auto adjust = adjust_;
        MethodInfo m;
        m.name = std::move(name);
        m.takesArgument = true;
        m.invoke = [method, adjust](void* obj, const nlohmann::json& arg) {
            T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
            Arg value{};
            if (!arg.is_null()) value = arg.get<Arg>();
            (self->*method)(value);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    void Replace(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
    std::function<void*(void*)> adjust_;
};

template <class S>
    requires detail::ReflectedStruct<S>
const TypeInfo& FieldIO<S>::Info() {
    return detail::StructInfo(typeid(S).name(), [](TypeInfo& info) {
        TypeBuilder<S> b(info);
        S::Reflect(b);
    });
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
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info.componentToSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
        ReflectInto<T>(info);
        TypeRegistry::Register(std::move(info));
    }
};

template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
        info.assetToSelf = [](Asset* a) -> void* { return static_cast<T*>(a); };
        ReflectInto<T>(info);
        TypeRegistry::Register(std::move(info));
    }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT(Type) \
    static ::engine::detail::ComponentRegistrar<Type> ENGINE_CONCAT(engine_component_registrar_, __LINE__)(Type::kTypeName)
#define ENGINE_REGISTER_ASSET(Type) \
    static ::engine::detail::AssetRegistrar<Type> ENGINE_CONCAT(engine_asset_registrar_, __LINE__)(Type::kTypeName)
