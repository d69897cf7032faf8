/*
 * Reorders right-to-left text into the left-to-right order in which it is drawn. Classify sorts
 * characters into kinds, and Levels turns the kinds of a line into level 1 (right-to-left) or 2
 * (left-to-right or number). VisualOrder and RightToLeftRuns both work from those levels, so order
 * and mirroring agree. ToVisual applies them to each line of a UTF-8 text.
 */
#include "engine/ui/BidiText.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

enum class Kind { L, R, Number, Separator, Neutral };

Kind Classify(char32_t c) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
        (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
        // These digits lie inside the right-to-left ranges but read left to right, so they must be
        // picked out before the block is called R.
        if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Kind::Number;
        return Kind::R;
    }
    if (c >= '0' && c <= '9') return Kind::Number;
    if (c == '.' || c == ',' || c == ':' || c == '/') return Kind::Separator;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Kind::L;
    // Digits, separators and basic letters have already returned, so what remains down here is
    // spaces, punctuation, signs and control characters.
    if (c < 0xC0) return Kind::Neutral;
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || c == 0xFFFC || c == 0xFFFD ||
        (c >= 0xFE00 && c <= 0xFE0F) || c == 0xD7 || c == 0xF7)
        return Kind::Neutral;
    return Kind::L;
}

// 1 = right-to-left, 2 = left-to-right or number inside the right-to-left paragraph.
std::vector<int> Levels(std::u32string_view line) {
    const size_t n = line.size();
    std::vector<Kind> k(n);
    for (size_t i = 0; i < n; ++i) k[i] = Classify(line[i]);
    // A separator between two digits belongs to the number ("1,50", "12:30").
    for (size_t i = 1; i + 1 < n; ++i)
        if (k[i] == Kind::Separator && k[i - 1] == Kind::Number && k[i + 1] == Kind::Number) k[i] = Kind::Number;
    // "$" and "%" next to a number go with it.
    for (size_t i = 0; i < n; ++i) {
        if (line[i] != '$' && line[i] != '%' && line[i] != 0x20AC) continue;
        if ((i > 0 && k[i - 1] == Kind::Number) || (i + 1 < n && k[i + 1] == Kind::Number)) k[i] = Kind::Number;
    }
    std::vector<int> level(n, 1);
    for (size_t i = 0; i < n; ++i)
        if (k[i] == Kind::L || k[i] == Kind::Number) level[i] = 2;
    // Neutrals between two left-to-right letters stay with them; every other neutral reads
    // right to left. Numbers count as right-to-left when neutrals are resolved.
    size_t i = 0;
    while (i < n) {
        if (k[i] != Kind::Neutral && k[i] != Kind::Separator) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && (k[j] == Kind::Neutral || k[j] == Kind::Separator)) ++j;
        const bool leftL = i > 0 && k[i - 1] == Kind::L;
        const bool rightL = j < n && k[j] == Kind::L;
        // In "ab, cd" the comma and space have L on both sides and get level 2, keeping the phrase
        // in one run. In "12 abc" the left side is a Number, so the space gets level 1 and splits
        // the runs, which display as "abc 12".
        for (size_t x = i; x < j; ++x) level[x] = (leftL && rightL) ? 2 : 1;
        i = j;
    }
    return level;
}

}  // namespace

std::vector<int> BidiText::VisualOrder(std::u32string_view line) {
    const auto level = Levels(line);
    std::vector<int> order(line.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Reverse every run at level 2, then the whole line.
    size_t i = 0;
    while (i < order.size()) {
        if (level[size_t(order[i])] < 2) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < order.size() && level[size_t(order[j])] >= 2) ++j;
        // The later reversal of the whole line turns this run forwards again. Two Hebrew letters,
        // a space and "12" go from 0 1 2 3 4 to 0 1 2 4 3 here, then to 3 4 2 1 0: the digits
        // still read 12, at the left end.
        std::reverse(order.begin() + long(i), order.begin() + long(j));
        i = j;
    }
    std::reverse(order.begin(), order.end());
    return order;
}

std::vector<bool> BidiText::RightToLeftRuns(std::u32string_view line) {
    const auto level = Levels(line);
    std::vector<bool> out(level.size());
    // Neutrals at level 1 count too, which is how brackets come to be mirrored.
    for (size_t i = 0; i < level.size(); ++i) out[i] = level[i] == 1;
    return out;
}

char32_t BidiText::Mirror(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        case 0xAB: return 0xBB;
        case 0xBB: return 0xAB;
        default: return c;
    }
}

std::string BidiText::ToVisual(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::u32string line = Utf8::Decode(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        const auto order = VisualOrder(line);
        const auto rtl = RightToLeftRuns(line);
        // For "(abc)" the order is 4 1 2 3 0, which puts the closing bracket first; both brackets
        // are at level 1, so mirroring makes it read "(abc)" again.
        for (int idx : order) Utf8::Append(out, rtl[size_t(idx)] ? Mirror(line[size_t(idx)]) : line[size_t(idx)]);
        // Tested after the line is written, so the last line needs no newline, and a trailing
        // newline is kept with an empty line after it.
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
