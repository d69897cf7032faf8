#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The fonts the interface draws its texts with, from Debian's font packages (installed by
// scripts/setup.sh): a main face for Latin with its diacritics, Greek, Cyrillic and symbols, and
// a fallback face for Japanese, Chinese and Korean (a font collection: its first face). The window program builds its glyph atlas
// from the faces that are installed, for the characters the game needs; the built-in font is
// only the last resort when none is.
class FontSet {
public:
    struct Face {
        std::string path;     // the font file
        std::string package;  // the Debian package that installs it
    };
    // In priority order: a character comes from the first face that has it.
    static const std::vector<Face>& Faces();

    // The characters the interface must be able to draw, sorted and unique: fixed ranges (Latin
    // with diacritics, Greek, Cyrillic, punctuation, arrows, shapes, kana, CJK punctuation) and
    // every character of the string tables under the assets folder ("Localization/**.csv",
    // "Consent/*.csv"), so every language a table holds is covered.
    static std::vector<char32_t> NeededCharacters(const std::filesystem::path& assetsRoot);
    // Only the characters of those string tables, sorted and unique.
    static std::vector<char32_t> TableCharacters(const std::filesystem::path& assetsRoot);

    // The characters of `needed` that no installed face has a glyph for (a missing face file
    // covers nothing).
    static std::vector<char32_t> Uncovered(const std::vector<char32_t>& needed);
};

}  // namespace engine
