#pragma once
#include <optional>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {

// The control names of keys in binding paths, both ways.
class KeyNames {
public:
    static std::string_view Name(Key key);
    static std::optional<Key> FromName(std::string_view name);
};

}  // namespace engine
