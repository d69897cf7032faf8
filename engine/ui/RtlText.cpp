/*
 * Puts the runs of a right-to-left text into display order. displayText cuts the runs into lines,
 * and VisualRuns flattens one line to code points, has BidiText order them, and gathers them into
 * runs again. The line is ordered as a whole, so a colour change inside a sentence does not affect
 * the order.
 */
#include "engine/ui/RtlText.h"

#include "engine/ui/BidiText.h"
#include "engine/ui/Utf8.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RtlText);

std::vector<TextRun> RtlText::VisualRuns(const std::vector<TextRun>& line) {
    // One code point per glyph with the run it came from; a sprite is one neutral glyph.
    std::u32string cps;
    // Runs parallel to `cps`: the index in `line` of the run each code point came from.
    std::vector<int> owner;
    for (int i = 0; i < int(line.size()); ++i) {
        if (line[size_t(i)].spriteIndex >= 0) {
            cps.push_back(U'\uFFFC');
            owner.push_back(i);
            continue;
        }
        for (char32_t c : Utf8::Decode(line[size_t(i)].text)) {
            cps.push_back(c);
            owner.push_back(i);
        }
    }
    const auto order = BidiText::VisualOrder(cps);
    const auto rtl = BidiText::RightToLeftRuns(cps);
    std::vector<TextRun> out;
    int last = -1;
    for (int idx : order) {
        const TextRun& src = line[size_t(owner[size_t(idx)])];
        if (src.spriteIndex >= 0) {
            out.push_back(src);
            // Forces a new run for the next character, which would otherwise be appended to the
            // sprite's run.
            last = -1;
            continue;
        }
        // A source run can come out in several pieces when the reordering puts other runs between
        // its characters.
        if (last != owner[size_t(idx)]) {
            out.push_back(TextRun{std::string(), src.color, -1});
            last = owner[size_t(idx)];
        }
        const char32_t c = cps[size_t(idx)];
        // `rtl` is indexed by logical position, like `cps`, and not by place on screen.
        Utf8::Append(out.back().text, rtl[size_t(idx)] ? BidiText::Mirror(c) : c);
    }
    return out;
}

std::string RtlText::displayText() const {
    // Split the runs at line breaks, reorder each line.
    std::vector<std::vector<TextRun>> lines(1);
    for (const auto& r : runs()) {
        if (r.spriteIndex >= 0) {
            lines.back().push_back(r);
            continue;
        }
        size_t start = 0;
        while (true) {
            const size_t nl = r.text.find('\n', start);
            // "a\nb" puts "a" on the current line and "b" on a new one. A break at the very end
            // leaves an empty last line, so the number of lines is kept.
            lines.back().push_back(TextRun{r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), r.color, -1});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back('\n');
        for (const auto& r : VisualRuns(lines[i])) out += r.spriteIndex >= 0 ? std::string("\xEF\xBF\xBC") : r.text;
    }
    return out;
}

}  // namespace engine
