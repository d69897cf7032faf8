#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reads JSON into the same value the general parser makes, through the quick reader of
// JsonDocument (the loaders read JsonDocument itself). It reads only well-formed text; anything
// else (a syntax error, text after the value, a byte order mark, nesting deeper than 512) is left
// to the general parser, which then gives its usual error, so a broken file is reported exactly as
// before.
class JsonReader {
public:
    // The document of `text`; throws what nlohmann::json::parse throws for it (a parse error, or
    // out of range for a number no double holds).
    static nlohmann::json Parse(const std::string& text);
    // The quick reading alone: false, with `out` unspecified, when the text is left to the
    // general parser.
    static bool TryParse(std::string_view text, nlohmann::json& out);
};

}  // namespace engine
