#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// One piece of a text after its tags are read: plain characters in one colour, or one inline
// sprite. `color` is empty where the text's own colour applies.
struct TextRun {
    std::string text;
    std::optional<glm::vec4> color;
    int spriteIndex = -1;  // >= 0: this run is the inline sprite of that index
};

// Reads the tags a text may carry: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>,
// <color=red> (black, blue, green, orange, purple, red, white, yellow), </color> (colours nest),
// <sprite index=N> and <sprite=N>. Anything else in angle brackets stays as written, so a
// stray "<" in a translation shows instead of swallowing the line.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without its tags; each sprite becomes U+FFFC.
    static std::string PlainText(std::string_view text);
    // False when Parse can give no sprite run: no "<" is followed by "sprite" (in any case).
    static bool MayHoldSprites(std::string_view text);
    static std::optional<glm::vec4> ParseColor(std::string_view value);
};

}  // namespace engine
