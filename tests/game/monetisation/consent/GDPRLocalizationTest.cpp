/*
 * Checks how a CSV table of consent texts becomes strings per language, and which language and
 * fallback text a caller then gets. A table goes in as text with the game name "Mart"; it is split
 * into cells, then keyed lines, and one string comes back for the current language. That language
 * rests on state outside the object, the "selected-locale" preference and LANG, so tests set these
 * before loading a table or calling DetermineLanguage.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/monetisation/consent/GDPRLocalization.h"
#include "support/DataDirScope.h"
#include "support/EnvScope.h"

namespace {

using Cells = std::vector<std::string>;

class GDPRLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LC_ALL and LC_MESSAGES outrank LANG in the usual POSIX lookup, so both are unset;
        // otherwise the settings of the machine running the tests could override the LANG values
        // chosen here.
        env_.Set("LC_ALL", std::nullopt);
        env_.Set("LC_MESSAGES", std::nullopt);
        env_.Set("LANG", "en_US.UTF-8");
    }
    EnvScope env_;
    DataDirScope data_;
    engine::LogCapture log_;
};

// The Accept line has an empty Polish cell, which the fallback test needs, and there is no
// Japanese column, which the language cases need.
const char* kTable =
    "Key,English,Polish\n"
    "gdpr_help_label,Help us make {GAME_NAME} better,Pomóż nam ulepszyć {GAME_NAME}\n"
    "gdpr_accept_button,Accept,\n"
    "gdpr_back_button,Back,Wróć\n";

}  // namespace

TEST_F(GDPRLocalizationTest, SplitsAndCleansCellsByTheTableRules) {
    struct Case {
        const char* name;
        const char* line;
        Cells cells;
    };
    // A quote counts only at the start of a cell: there the outer pair goes and a comma inside no
    // longer splits, while doubled quotes stay doubled. An empty cell is dropped at the end of a
    // line but kept inside it, so "key,,c" gives three cells, and "," gives one empty cell instead
    // of two.
    const Case cases[] = {
        {"plain", "a,b,c", {"a", "b", "c"}},
        {"quoted comma and game name, empty last cell dropped",
         "key,\"Welcome to {GAME_NAME}, friend\",", {"key", "Welcome to Mart, friend"}},
        {"empty inner cells stay", "key,,c", {"key", "", "c"}},
        {"doubled quotes stay inside a quoted cell", "key,\"say \"\"hi\"\", ok\"", {"key", "say \"\"hi\"\", ok"}},
        {"surrounding spaces trimmed", "key ,  b  ", {"key", "b"}},
        {"quote not at the start stays", "key,a \"b\"", {"key", "a \"b\""}},
        {"unclosed quote swallows the rest", "key,\"a,b", {"key", "a,"}},
        {"only a comma", ",", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GDPRLocalization::SplitElements(c.line, "Mart"), c.cells);
    }
}

TEST_F(GDPRLocalizationTest, ParsesLinesWithCrlfBlankLinesAndUnevenLengths) {
    GDPRLocalization loc(false);
    // Six lines, two of them blank or just spaces, leave the header and three entries. The line
    // ends are mixed and the last line has none.
    const std::string csv =
        "Key,English,Polish\r\n"
        "\r\n"
        "   \n"
        "long,one,dwa,extra,cells\r\n"
        "short,only english\r\n"
        "quoted,\"a, {GAME_NAME}\",\"b, {GAME_NAME}\"";
    loc.LoadLocalization(csv, "Mart");
    ASSERT_EQ(loc.LocalizedStrings().size(), 3u);
    EXPECT_EQ(loc.AvailableLocalizationLanguages(), (Cells{"English", "Polish"}));

    // Five cells meet three header columns; "extra" and "cells" have no language to belong to and
    // are left out.
    const auto& longLine = loc.LocalizedStrings()[0];
    EXPECT_EQ(longLine.StringKey, "long");
    EXPECT_EQ(longLine.LocalizedValues, (std::map<std::string, std::string>{{"English", "one"}, {"Polish", "dwa"}}));

    const auto& shortLine = loc.LocalizedStrings()[1];
    EXPECT_EQ(shortLine.LocalizedValues.count("Polish"), 0u);
    EXPECT_EQ(shortLine.LocalizedValues.at("English"), "only english");

    EXPECT_EQ(loc.GetLocalizedString("quoted"), "a, Mart");
}

TEST_F(GDPRLocalizationTest, ChoosesTheLanguageFromTheStoredLocaleThenTheSystem) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: no stored locale
        const char* lang;
        const char* language;
        const char* helpText;
    };
    // Language and text fall back separately: a Japanese system still reports "Japanese" though
    // the text is English. A stored "xx" is found and logged but matches no language, so en_GB
    // decides.
    const Case cases[] = {
        {"stored pl", "pl", "en_US.UTF-8", "Polish", "Pomóż nam ulepszyć Mart"},
        {"stored pl beats the system", "pl", "de_DE.UTF-8", "Polish", "Pomóż nam ulepszyć Mart"},
        {"nothing stored, Japanese system: not in the table", nullptr, "ja_JP.UTF-8", "Japanese",
         "Help us make Mart better"},
        {"nothing stored, Polish system", nullptr, "pl_PL.UTF-8", "Polish", "Pomóż nam ulepszyć Mart"},
        {"unknown stored code keeps the system", "xx", "en_GB.UTF-8", "English", "Help us make Mart better"},
        {"empty stored code", "", "pl_PL.UTF-8", "Polish", "Pomóż nam ulepszyć Mart"},
        {"no system locale", nullptr, "C", "Unknown", "Help us make Mart better"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences outlast a single case; without this the first nullptr case would still read
        // the "pl" stored just before it.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetString("selected-locale", c.stored);
        env_.Set("LANG", c.lang);
        log_.Clear();
        GDPRLocalization loc(false);
        loc.LoadLocalization(std::string(kTable), "Mart");
        EXPECT_EQ(loc.CurrentLanguage(), c.language);
        EXPECT_EQ(loc.GetLocalizedString("gdpr_help_label"), c.helpText);
        if (c.stored && *c.stored) EXPECT_TRUE(log_.Contains(std::string("Found stored locale ") + c.stored));
        else EXPECT_TRUE(log_.Contains("Not found stored locale"));
    }
}

TEST_F(GDPRLocalizationTest, NineLocaleCodesPairWithTheirLanguages) {
    GDPRLocalization loc(false);
    const std::pair<const char*, const char*> pairs[] = {
        {"en", "English"}, {"pl", "Polish"},     {"fr", "French"},   {"de", "German"}, {"es", "Spanish"},
        {"it", "Italian"}, {"pt", "Portuguese"}, {"ja", "Japanese"}, {"ko", "Korean"},
    };
    for (auto [code, language] : pairs) {
        SCOPED_TRACE(code);
        engine::PlayerPrefs::SetString("selected-locale", code);
        // Reads the preference afresh on the same object. No table is loaded, so the pairing
        // cannot depend on a table's columns.
        loc.DetermineLanguage();
        EXPECT_EQ(loc.CurrentLanguage(), language);
    }
}

TEST_F(GDPRLocalizationTest, EmptyTextFallsBackToEnglishAndMissingKeysAreEmpty) {
    engine::PlayerPrefs::SetString("selected-locale", "pl");
    GDPRLocalization loc(true);
    loc.LoadLocalization(std::string(kTable), "Mart");
    EXPECT_TRUE(log_.Contains("GDPR: LOCALIZATION CSV LOADED SUCCESFULLY! (AVALIABLE LANGUAGES: 2)"));

    EXPECT_EQ(loc.GetLocalizedString("gdpr_back_button"), "Wróć");
    EXPECT_EQ(loc.GetLocalizedString("gdpr_accept_button"), "Accept");
    EXPECT_TRUE(log_.Contains("GDPR: THERE IS NO 'Polish' LOCALIZATION FOR 'gdpr_accept_button' KEY. USING ENGLISH INSTEAD."));
    EXPECT_EQ(loc.GetLocalizedString("no_such_key"), "");
    EXPECT_TRUE(log_.Contains("GDPR: KEY 'no_such_key' DOES NOT EXIST!"));
}

TEST_F(GDPRLocalizationTest, DiagnosticsOnlyWithDebugMessagesOn) {
    GDPRLocalization quiet(false);
    quiet.LoadLocalization(std::nullopt, "Mart");
    quiet.LoadLocalization(std::string(kTable), "Mart");
    quiet.GetLocalizedString("no_such_key");
    // Must come before the loud object is made, since both write to the same capture.
    EXPECT_EQ(log_.Count("GDPR:"), 0);

    GDPRLocalization loud(true);
    loud.LoadLocalization(std::nullopt, "Mart");
    EXPECT_TRUE(log_.Contains("GDPR: LOCALIZATION CSV IS MISSING!"));
    EXPECT_TRUE(loud.LocalizedStrings().empty());
}

TEST_F(GDPRLocalizationTest, ATableWithoutEnglishGivesUntranslatedKeysNoText) {
    engine::PlayerPrefs::SetString("selected-locale", "de");
    GDPRLocalization loc(false);
    loc.LoadLocalization(std::string("Key,Polish\nk,tekst\n"), "Mart");
    // German has no column, so English is chosen; that column is absent too, so the result is
    // empty and the Polish text is not used instead.
    EXPECT_EQ(loc.GetAppropriateLanguage("German"), "English");
    EXPECT_EQ(loc.GetLocalizedString("k"), "");
}
