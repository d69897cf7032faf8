#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Display order of one line of a right-to-left paragraph (Hebrew, Arabic, Persian): the line
// reads from the right, while runs of left-to-right words and numbers inside it keep their own
// order ("שלום 123 abc" shows the digits as 123). Brackets in right-to-left runs are mirrored.
// Letter shaping is left to the font.
class BidiText {
public:
    // Indices of `line` in display order, left to right.
    static std::vector<int> VisualOrder(std::u32string_view line);
    // Whether the character at each index lies in a right-to-left run (it is then mirrored).
    static std::vector<bool> RightToLeftRuns(std::u32string_view line);
    static char32_t Mirror(char32_t cp);
    // A whole UTF-8 text, line by line.
    static std::string ToVisual(std::string_view text);
};

}  // namespace engine
