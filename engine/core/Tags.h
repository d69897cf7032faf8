#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The tags objects carry ("Untagged", "MainCamera", ...). A game has a handful, and thousands of
// objects carry each: every name is held once, and an object keeps only its number, so two
// objects with the same tag hold the same number however their names were spelled out.
// Main thread only, like the scene itself.
class Tags {
public:
    static constexpr std::uint32_t kUntagged = 0;
    // The number of `name`, given on first use and kept for the rest of the run.
    static std::uint32_t Intern(std::string_view name);
    // The name of a number Intern gave (the reference stays valid for the rest of the run);
    // "Untagged" for one it never gave.
    static const std::string& Name(std::uint32_t id);
};

}  // namespace engine
