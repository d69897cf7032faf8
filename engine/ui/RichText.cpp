/*
 * Splits a string with inline tags into runs of one colour or one sprite. Parse walks the text
 * once with a stack of open colours, and a tag counts only if its value can be read, otherwise it
 * falls back to plain characters. PlainText is built on Parse, so both agree on what is a tag.
 * MayHoldSprites is a cheaper scan that builds no runs, and it may answer true for a tag Parse
 * then refuses.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Quotes are stripped singly from either end, not as pairs, so a value that has already lost its
// closing quote still reads.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// Only `s` is lowered, and only for ASCII letters, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// The whole trimmed string must be the number: "3x", an empty string and a value too large for int
// all give nothing. Negatives are refused because a negative spriteIndex marks a text run.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view value) {
    value = Trim(value);
    if (!value.empty() && value[0] == '#') {
        std::string_view h = value.substr(1);
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return std::nullopt;
        for (char c : h)
            if (Hex(c) < 0) return std::nullopt;
        glm::vec4 c(0, 0, 0, 1);
        if (h.size() <= 4) {
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes
            // 255. With three digits the alpha keeps its starting 1.
            for (size_t i = 0; i < h.size(); ++i) c[int(i)] = Hex(h[i]) * 17 / 255.f;
        } else {
            for (size_t i = 0; i < h.size() / 2; ++i) c[int(i)] = (Hex(h[2 * i]) * 16 + Hex(h[2 * i + 1])) / 255.f;
        }
        return c;
    }
    struct Named {
        std::string_view name;
        glm::vec4 color;
    };
    static const Named kNamed[] = {
        {"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},        {"orange", {1, 128 / 255.f, 0, 1}},
        {"purple", {160 / 255.f, 32 / 255.f, 240 / 255.f, 1}},
        {"red", {1, 0, 0, 1}},          {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    // The equal length turns the prefix test into a whole-word match, so "reddish" is not red.
    for (const auto& n : kNamed)
        if (value.size() == n.name.size() && StartsWithNoCase(value, n.name)) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colors;  // open <color> tags
    auto current = [&]() -> std::optional<glm::vec4> {
        if (colors.empty()) return std::nullopt;
        return colors.back();
    };
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        // Text of the same colour joins the run before it, so the pieces of a refused tag end up
        // in one run again. A sprite run is never extended.
        if (!runs.empty() && runs.back().spriteIndex < 0 && runs.back().color == current()) {
            runs.back().text.append(s);
        } else {
            runs.push_back(TextRun{std::string(s), current(), -1});
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, open - i));
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            append(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool used = false;
        if (StartsWithNoCase(tag, "color=")) {
            if (auto c = ParseColor(tag.substr(6))) {
                colors.push_back(*c);
                used = true;
            }
        } else if (StartsWithNoCase(tag, "/color") && Trim(tag.substr(6)).empty()) {
            // A closing tag with no colour open is still consumed and does not show.
            if (!colors.empty()) colors.pop_back();
            used = true;
        } else if (StartsWithNoCase(tag, "sprite")) {
            std::string_view rest = tag.substr(6);
            std::optional<int> index;
            if (!rest.empty() && rest[0] == '=') index = ParseInt(rest.substr(1));
            else {
                rest = Trim(rest);
                if (StartsWithNoCase(rest, "index=")) index = ParseInt(rest.substr(6));
            }
            if (index) {
                runs.push_back(TextRun{std::string(), current(), *index});
                used = true;
            }
        }
        if (!used) {
            // Only the "<" is kept as text and the scan resumes right behind it, because the span
            // up to ">" may contain a real tag. In "a < b <color=red>c" the first "<" pairs with
            // the only ">", is refused, and the colour tag is then found on the next pass.
            append(text.substr(open, 1));
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return runs;
}

bool RichText::MayHoldSprites(std::string_view text) {
    for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1))
        if (StartsWithNoCase(text.substr(open + 1), "sprite")) return true;
    return false;
}

std::string RichText::PlainText(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text)) out += r.spriteIndex >= 0 ? std::string("\xEF\xBF\xBC") : r.text;
    return out;
}

}  // namespace engine
