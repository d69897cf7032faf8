#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
// The kept answers of TypeCast: one small table per thread for all types, so the
// answers lie on a page or two (tables of their own per target type were spread over dozens of
// pages, each a page fault at start).
struct TypeCastAnswer {
    const std::type_info* object = nullptr;  // the object's dynamic type; null for an empty slot
    const std::type_info* target = nullptr;
    const std::type_info* from = nullptr;  // the base the cast starts from: T lies elsewhere from each
    std::ptrdiff_t offset = 0;  // where the target lies from there, or kNotThere
};
inline constexpr std::ptrdiff_t kNotThere = PTRDIFF_MIN;
inline constexpr int kTypeCastBits = 8;
inline TypeCastAnswer& TypeCastSlot(const std::type_info* object, const std::type_info* target, const std::type_info* from) {
    thread_local TypeCastAnswer answers[std::size_t(1) << kTypeCastBits];
    const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(object) ^ (reinterpret_cast<std::uintptr_t>(target) >> 4) ^
                             (reinterpret_cast<std::uintptr_t>(from) << 7)) *
                            0x9E3779B97F4A7C15ull;
    return answers[h >> (64 - kTypeCastBits)];
}
}  // namespace detail

// `dynamic_cast<T*>(object)` answered from the object's dynamic type. Where T lies inside an
// object (or that it does not) is the same for every object of one dynamic type, so the answer
// is kept per dynamic type, target and starting base, and a cast seen before is a look at a small table. A standard cast
// walks the class tree and compares the classes' names as texts: loading the default scene
// made some 4,000 of them (component look-ups by type, the interface's parts, the assets'
// types), 90,000 name compares. `From` is a polymorphic base that every such object holds
// once (Component, Asset, Object).
template <class T, class From>
T* TypeCast(From* object) {
    using Base = std::remove_cv_t<From>;
    using Target = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<Base>);
    if constexpr (std::is_base_of_v<Target, Base>) {
        return object;  // an upcast needs no look
    } else {
        if (!object) return nullptr;
        const std::type_info* type = &typeid(*object);
        const std::type_info* target = &typeid(Target);
        const std::type_info* from = &typeid(Base);
        detail::TypeCastAnswer& kept = detail::TypeCastSlot(type, target, from);
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        if (kept.object == type && kept.target == target && kept.from == from) {
            if (kept.offset == detail::kNotThere) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + kept.offset);
        }
        T* cast = dynamic_cast<T*>(object);
        kept = {type, target, from, cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(object) : detail::kNotThere};
        return cast;
    }
}

}  // namespace engine
