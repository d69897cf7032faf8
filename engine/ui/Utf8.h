#pragma once
#include <string>
#include <string_view>

namespace engine {

// UTF-8 to code points and back. Malformed bytes decode to U+FFFD each, never stop a text.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t cp);
};

}  // namespace engine
