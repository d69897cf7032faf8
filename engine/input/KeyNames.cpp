/*
 * Translates keys to control names by indexing one table, and names back to keys by searching that
 * table without regard to ASCII case.
 */
#include <array>

#include "engine/input/KeyNames.h"

namespace engine {
namespace {
// The entry at index i names the key whose value is i, so the order must follow the Key enum. A
// missing name would still compile, shifting later names or leaving an empty one at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "tab", "backspace",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
}  // namespace

std::string_view KeyNames::Name(Key key) {
    const auto i = static_cast<size_t>(key);
    // Key::Count and values beyond it give an empty name.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> KeyNames::FromName(std::string_view name) {
    // Binding paths are case-insensitive in authored files ("<Keyboard>/W" works too).
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < kNames.size(); ++i) {
        const auto& n = kNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        // Both sides are folded because table names such as "leftShift" contain capitals
        // themselves.
        for (size_t k = 0; k < n.size() && same; ++k) same = lower(n[k]) == lower(name[k]);
        if (same) return static_cast<Key>(i);
    }
    // The table covers "7"; this accepts "digit7" as well, giving Digit0 + 7.
    if (name.size() == 6 && name.substr(0, 5) == "digit" && name[5] >= '0' && name[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[5] - '0'));
    return std::nullopt;
}

}  // namespace engine
