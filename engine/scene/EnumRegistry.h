/*
 * Each enum type gets its own name table, filled by a static registrar object before main or at
 * library load, then searched linearly in both directions. Lookups made earlier find nothing, and
 * ToName then falls back to the number.
 */
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names of an enum's values for authored data ("Day", "Night"), registered once per enum.
template <class E>
class EnumRegistry {
public:
    static void Register(const char* typeName, std::initializer_list<std::pair<const char*, E>> values) {
        Name() = typeName;
        // Entries are appended, so when a name or value occurs twice the first one registered
        // answers.
        for (auto& [n, v] : values) Values().emplace_back(n, v);
    }
    static std::optional<E> FromName(std::string_view name) {
        for (auto& [n, v] : Values())
            if (n == name) return v;
        return std::nullopt;
    }
    static std::string ToName(E value) {
        for (auto& [n, v] : Values())
            if (v == value) return n;
        return std::to_string(static_cast<long long>(value));
    }
    static const std::string& TypeName() { return Name(); }

private:
    static std::vector<std::pair<std::string, E>>& Values() {
        // A function-local static is built on first use, so registrars in other source files can
        // run in any order.
        static std::vector<std::pair<std::string, E>> v;
        return v;
    }
    static std::string& Name() {
        static std::string n = "enum";
        return n;
    }
};

namespace detail {
template <class E>
struct EnumRegistrar {
    EnumRegistrar(const char* typeName, std::initializer_list<std::pair<const char*, E>> values) {
        EnumRegistry<E>::Register(typeName, values);
    }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_ENUM_CONCAT_INNER(a, b) a##b
#define ENGINE_ENUM_CONCAT(a, b) ENGINE_ENUM_CONCAT_INNER(a, b)
// ENGINE_REGISTER_ENUM(DayStateType, {{"Day", DayStateType::Day}, {"Night", DayStateType::Night}});
#define ENGINE_REGISTER_ENUM(Type, ...)                                                            \
    static ::engine::detail::EnumRegistrar<Type> ENGINE_ENUM_CONCAT(engine_enum_registrar_, __LINE__)( \
        #Type, __VA_ARGS__)
