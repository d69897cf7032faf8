#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

// `dynamic_cast<T*>(object)` answered from the object's dynamic type. Where T lies inside an
// object (or that it does not) is the same for every object of one dynamic type, so the answer
// is kept per type and a cast of a type seen before is a look at a small table. A standard cast
// walks the class tree and compares the classes' names as texts: loading the default scene
// made some 5,000 of them (component look-ups by type, the interface's parts, the assets'
// types), 90,000 name compares.
//
// Each T keeps 32 answers, one word each (the type's record and T's offset in it), read and
// written whole, so threads may share them. `From` is a polymorphic base that every such object
// holds once (Component, Asset, Object).
template <class T, class From>
T* TypeCast(From* object) {
    using Base = std::remove_cv_t<From>;
    using Target = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<Base>);
    if constexpr (std::is_base_of_v<Target, Base>) {
        return object;  // an upcast needs no look
    } else {
        if (!object) return nullptr;
        constexpr std::uint64_t kNone = 0x8000;  // the offset part of "not a T"
        static std::atomic<std::uint64_t> answers[32];
        const std::type_info* type = &typeid(*object);
        const auto key = reinterpret_cast<std::uintptr_t>(type);
        // The records lie a few words apart: a multiply spreads them over the slots.
        std::atomic<std::uint64_t>& slot = answers[(key * 0x9E3779B97F4A7C15ull) >> 59];
        const std::uint64_t answer = slot.load(std::memory_order_relaxed);
        if ((answer >> 16) == key) {
            const std::uint64_t offset = answer & 0xffff;
            if (offset == kNone) return nullptr;
            auto* at = reinterpret_cast<const volatile char*>(object) + static_cast<std::int16_t>(offset);
            return reinterpret_cast<T*>(const_cast<char*>(at));
        }
        T* cast = dynamic_cast<T*>(object);
        // Record addresses fit in 48 bits on the machines the game runs on; an offset that
        // does not fit a 16-bit word is simply not kept.
        if (key >> 48 == 0) {
            std::uint64_t offset = kNone;
            if (cast) {
                const std::ptrdiff_t d = reinterpret_cast<const volatile char*>(cast) -
                                         reinterpret_cast<const volatile char*>(object);
                if (d > -0x8000 && d < 0x8000) offset = static_cast<std::uint16_t>(static_cast<std::int16_t>(d));
                else return cast;
            }
            slot.store((static_cast<std::uint64_t>(key) << 16) | offset, std::memory_order_relaxed);
        }
        return cast;
    }
}

}  // namespace engine
