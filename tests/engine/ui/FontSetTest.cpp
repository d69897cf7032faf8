/*
 * Checks that the installed font faces can draw the characters the game needs, and that those
 * characters are collected from the right places. One test reads the real asset tables, the other
 * writes small tables into a temporary folder.
 */
#include "engine/ui/FontSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/storage/Resources.h"
#include "engine/ui/Utf8.h"
#include "support/TempDir.h"

using engine::FontSet;

namespace {
// A binary search, so the set has to be sorted; on an unsorted one it could miss characters that
// are there.
bool Has(const std::vector<char32_t>& set, char32_t c) { return std::binary_search(set.begin(), set.end(), c); }
}  // namespace

// The installed fonts draw every character of the game's tables and of the consent table, and
// the scripts the game's players read: Polish, German, Russian, Japanese, Chinese, Korean.
TEST(FontSet, TheInstalledFacesCoverTheTablesAndEveryScript) {
    for (const auto& face : FontSet::Faces()) {
        SCOPED_TRACE(face.path);
        EXPECT_TRUE(std::ifstream(face.path).good()) << "install " << face.package << " (scripts/setup.sh)";
    }
    const auto tables = FontSet::TableCharacters(engine::Resources::AssetsRoot());
    // Guards the coverage check: if no table were read, only the sample below would be tested and
    // the gap would go unnoticed.
    EXPECT_TRUE(Has(tables, U'ó')) << "the Polish texts are read";
    auto sample = engine::Utf8::Decode("Zażółć gęślą jaźń ● Größe Съешь же ещё 日本語 ひらがな カタカナ 中文 한국어 €");
    std::vector<char32_t> needed(tables.begin(), tables.end());
    for (char32_t c : sample)
        if (c != U' ') needed.push_back(c);
    auto missing = FontSet::Uncovered(needed);
    std::string shown;
    for (char32_t c : missing) engine::Utf8::Append(shown, c);
    EXPECT_TRUE(missing.empty()) << "no glyph for: " << shown;
}

TEST(FontSet, TheAtlasTakesTheTablesCharactersAndFixedRanges) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "Localization" / "Game");
    std::filesystem::create_directories(assets.path() / "Consent");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are read.
    std::ofstream(assets.path() / "Localization" / "Game" / "shop.csv") << "key,en,ja\nUI_BUY,Buy,購入\n";
    std::ofstream(assets.path() / "Consent" / "Consent.csv") << "Key,English,Korean\nok,OK,확인\n";
    std::ofstream(assets.path() / "Localization" / "notes.txt") << "龍";
    const auto needed = FontSet::NeededCharacters(assets.path());
    EXPECT_TRUE(std::is_sorted(needed.begin(), needed.end()));
    // 購 and 入 come from shop.csv, 확 and 인 from Consent.csv. The other five are in neither file, so
    // they have to come from the fixed ranges.
    for (char32_t c : {U'A', U'ą', U'Ж', U'●', U'あ', U'購', U'入', U'확', U'인'}) EXPECT_TRUE(Has(needed, c)) << int(c);
    EXPECT_FALSE(Has(needed, U'龍')) << "only tables count";
    EXPECT_FALSE(Has(needed, U'\n'));
    // Something no face draws is reported.
    EXPECT_EQ(FontSet::Uncovered({U'A', char32_t(0xE000)}), (std::vector<char32_t>{char32_t(0xE000)}));
}
