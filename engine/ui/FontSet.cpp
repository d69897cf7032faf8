/*
 * Works out which characters the interface has to draw and which of them the installed fonts lack.
 * The needed set joins fixed Unicode ranges with the characters decoded from the CSV string
 * tables; the coverage check then looks each one up in the face files that load. Only the list of
 * faces is kept between calls, so tables and fonts are read from disk again each time.
 */
#include "engine/ui/FontSet.h"

#include <algorithm>
#include <set>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/localization/CsvReader.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace fs = std::filesystem;

const std::vector<FontSet::Face>& FontSet::Faces() {
    static const std::vector<Face> faces = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"},
    };
    return faces;
}

std::vector<char32_t> FontSet::NeededCharacters(const fs::path& assetsRoot) {
    std::set<char32_t> out;
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x0020, 0x007E},  // Basic Latin
        {0x00A0, 0x024F},  // Latin-1, Latin Extended-A and -B
        {0x0370, 0x03FF},  // Greek
        {0x0400, 0x052F},  // Cyrillic
        {0x1E00, 0x1EFF},  // Latin Extended Additional (Vietnamese)
        {0x2000, 0x206F},  // General Punctuation
        {0x20A0, 0x20BF},  // currency signs
        {0x2190, 0x21FF},  // arrows
        {0x25A0, 0x25FF},  // geometric shapes (list bullets)
        {0x3000, 0x30FF},  // CJK punctuation, hiragana, katakana
        {0xFF00, 0xFFEF},  // full-width forms
    };
    // Both bounds are inclusive. The set sorts the result and drops characters that the tables
    // share with these ranges.
    for (auto [from, to] : ranges)
        for (char32_t c = from; c <= to; ++c) out.insert(c);
    for (char32_t c : TableCharacters(assetsRoot)) out.insert(c);
    return {out.begin(), out.end()};
}

std::vector<char32_t> FontSet::TableCharacters(const fs::path& assetsRoot) {
    std::set<char32_t> out;
    std::vector<fs::path> tables;
    std::error_code ec;
    for (const char* folder : {"Localization", "Consent"}) {
        fs::path dir = assetsRoot / folder;
        // The error_code forms do not throw: a missing folder just gives no files, and an error
        // while stepping ends the walk of that folder but keeps the tables already found.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".csv" && it->is_regular_file(ec)) tables.push_back(it->path());
    }
    for (const auto& file : tables) {
        std::string text;
        if (!Storage::ReadFile(file, text)) continue;
        for (const auto& row : CsvReader::ReadAll(text))
            for (const auto& field : row.fields)
                for (char32_t c : Utf8::Decode(field))
                    if (c >= 0x20 && c != 0xFFFD && c != 0xFEFF) out.insert(c);
    }
    return {out.begin(), out.end()};
}

std::vector<char32_t> FontSet::Uncovered(const std::vector<char32_t>& needed) {
    struct Loaded {
        std::string bytes;
        stbtt_fontinfo info{};
    };
    std::vector<Loaded> faces;
    for (const auto& face : Faces()) {
        Loaded f;
        if (!Storage::ReadFile(face.path, f.bytes)) continue;
        const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
        // Index 0 is the first face of a collection; a negative offset means the bytes are not a
        // font the library knows.
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0) continue;
        // The bytes are moved into the vector before the font is set up, because stbtt_fontinfo
        // keeps a pointer into them. When the vector grows, a string of a font's size keeps its
        // heap buffer, so that pointer stays valid.
        faces.push_back(std::move(f));
        if (!stbtt_InitFont(&faces.back().info, reinterpret_cast<const unsigned char*>(faces.back().bytes.data()), offset))
            faces.pop_back();
    }
    std::vector<char32_t> missing;
    for (char32_t c : needed) {
        // Glyph index 0 is the font's "missing glyph". With no face loaded, any_of is false and
        // every needed character is reported.
        bool found = std::any_of(faces.begin(), faces.end(),
                                 [&](const Loaded& f) { return stbtt_FindGlyphIndex(&f.info, static_cast<int>(c)) != 0; });
        if (!found) missing.push_back(c);
    }
    return missing;
}

}  // namespace engine
