/*
 * Covers the static Localization service from loading CSV tables to looking up texts and telling
 * listeners about a language change. Tables come from text given by code or from the Localization
 * folder, either on disk or in an asset pack; a lookup uses the selected locale, falls back to
 * English, and finally shows the key in brackets. The selected locale comes from the stored
 * preference, the device language or the columns on offer. All of this is process-wide state, so
 * the fixture resets it around each test and points assets at a temporary folder.
 */
#include "engine/localization/Localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/StringTable.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/AssetPack.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/text/Culture.h"
#include "support/DataDirScope.h"

using engine::Localization;
using engine::LocalizedString;
using engine::PlayerPrefs;

namespace {
constexpr const char* kTable = "SupermarketLocalization";
// The last two rows are there for the fallbacks: ONLY_ENGLISH has an empty Polish cell, and
// NOWHERE is empty in both languages. The quoted text holds a comma that must not split the field.
constexpr const char* kCsv =
    "key,en,pl\n"
    "HINT_OPEN_THE_BOX,Open the box,Otwórz pudełko\n"
    "UI_REQUIRED_LICENSE,\"Requires {X}, sorry\",Wymaga {X}\n"
    "UI_FILL_UP_INFO,Fill up for ${0} ({1}),Zatankuj za {0} zł ({1})\n"
    "ONLY_ENGLISH,Only English,\n"
    "NOWHERE,,\n";

// gtest builds a new fixture object for each test, so each one starts with its own data scope and
// an empty asset folder.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetAssetsRoot(assets_.path());
        // A fixed device language keeps the default locale from depending on the machine that runs
        // the tests.
        engine::Culture::SetCurrentUI("en_US.UTF-8");
        Localization::Reset();
    }
    // Localization, Resources and Culture are static and outlive the fixture. Without this, the
    // next test would look for assets in a folder that belonged to this one.
    void TearDown() override {
        Localization::Reset();
        engine::Resources::SetAssetsRoot({});
        engine::Culture::ResetToDevice();
    }
    // Writes a file below the temporary asset root and creates the folders on its path. Binary
    // mode keeps line ends and a byte-order mark exactly as given, and the temporary stream closes
    // at the end of the statement, so the file is complete when this returns.
    void WriteAsset(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((assets_ / rel).parent_path());
        std::ofstream(assets_ / rel, std::ios::binary) << text;
    }
    DataDirScope data_;
    TempDir assets_;
};
}  // namespace

TEST_F(LocalizationTest, ThreeLookupFormsInTheSelectedLocale) {
    ASSERT_TRUE(Localization::LoadTable(kTable, kCsv));
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"en", "pl"}));
    EXPECT_EQ(Localization::GetString(kTable, "HINT_OPEN_THE_BOX"), "Open the box");
    // Named placeholders are filled by name, numbered ones by position in the list. In "${0}" the
    // dollar sign is ordinary text, so "12.50" gives "$12.50".
    EXPECT_EQ(Localization::GetString(kTable, "UI_REQUIRED_LICENSE", {{"X", "Dairy"}}), "Requires Dairy, sorry");
    EXPECT_EQ(Localization::GetStringParams(kTable, "UI_FILL_UP_INFO", {"12.50", "Diesel"}), "Fill up for $12.50 (Diesel)");
    // A plain lookup leaves placeholders alone.
    EXPECT_EQ(Localization::GetString(kTable, "UI_FILL_UP_INFO"), "Fill up for ${0} ({1})");

    ASSERT_TRUE(Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(Localization::GetString(kTable, "HINT_OPEN_THE_BOX"), "Otwórz pudełko");
    EXPECT_EQ(Localization::GetString(kTable, "UI_REQUIRED_LICENSE", {{"X", "Nabiał"}}), "Wymaga Nabiał");
    EXPECT_EQ(Localization::GetStringParams(kTable, "UI_FILL_UP_INFO", {"12,50", "Diesel"}), "Zatankuj za 12,50 zł (Diesel)");
}

TEST_F(LocalizationTest, MissingTextsAreVisibleAndLoggedOncePerKey) {
    ASSERT_TRUE(Localization::LoadTable(kTable, kCsv));
    Localization::SetSelectedLocale("pl");
    engine::LogCapture log;
    // Each lookup runs three times and must return the same text each time, while the log grows
    // only on the first round. Fifteen lookups leave four lines.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Localization::GetString(kTable, "NO_SUCH_KEY"), "[NO_SUCH_KEY]");
        EXPECT_EQ(Localization::GetString(kTable, "NO_SUCH_KEY", {{"X", "1"}}), "[NO_SUCH_KEY]");
        EXPECT_EQ(Localization::GetString("NoSuchTable", "HINT_OPEN_THE_BOX"), "[HINT_OPEN_THE_BOX]");
        // Falling back to English is logged as well, although the player sees a proper text.
        EXPECT_EQ(Localization::GetString(kTable, "ONLY_ENGLISH"), "Only English");
        EXPECT_EQ(Localization::GetString(kTable, "NOWHERE"), "[NOWHERE]");
    }
    // The plain lookup and the one with arguments share one report for the key.
    EXPECT_EQ(log.Count("NO_SUCH_KEY"), 1);
    EXPECT_EQ(log.Count("NoSuchTable"), 1);
    EXPECT_EQ(log.Count("ONLY_ENGLISH"), 1);
    EXPECT_EQ(log.Count("NOWHERE"), 1);
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(LocalizationTest, BrokenRowsAreSkippedWithTheirFileAndLineAndTheRestLoads) {
    const std::string csv =
        "key,en,pl\r\n"
        "GOOD_1,One,Jeden\r\n"
        "BROKEN,\"never closed,Zepsute\r\n"
        ",Text without key,Tekst\r\n"
        "GOOD_1,Again,Znowu\r\n"
        ",,\r\n"
        "BAD_QUOTE,\"x\"y,z\r\n"
        "LONG,Long,Długi,extra\r\n"
        "  SPACED  ,Spaced,Spacja\r\n"
        "GOOD_2,\"Two,\n lines\",Dwa\r\n";
    engine::LogCapture log;
    ASSERT_TRUE(Localization::LoadTable("Shop", csv, "assets/Localization/Shop.csv"));
    const engine::StringTable* table = Localization::GetTable("Shop");
    ASSERT_NE(table, nullptr);
    // Keys keep the order of the file. LONG stays in spite of its extra cell, and SPACED has lost
    // the blanks around it.
    EXPECT_EQ(table->Keys(), (std::vector<std::string>{"GOOD_1", "LONG", "SPACED", "GOOD_2"}));
    EXPECT_EQ(Localization::GetString("Shop", "GOOD_1"), "One");
    EXPECT_EQ(Localization::GetString("Shop", "GOOD_2"), "Two,\n lines");
    EXPECT_EQ(Localization::GetString("Shop", "LONG"), "Long");
    for (const char* line : {"line 3 skipped", "line 4 skipped", "line 5 skipped", "line 7 skipped", "line 8 (LONG)"})
        EXPECT_EQ(log.Count(line), 1) << line;
    // Each of the five reports names the source path given to LoadTable, so the row can be found
    // in its file.
    EXPECT_EQ(log.Count("assets/Localization/Shop.csv"), 5);
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(LocalizationTest, UnusableTablesAreReportedAndNotLoaded) {
    engine::LogCapture log;
    EXPECT_FALSE(Localization::LoadTable("Empty", "", "empty.csv"));
    // The quote in the header never closes. Without a readable header no column has a locale, so
    // the whole table is refused instead of one row.
    EXPECT_FALSE(Localization::LoadTable("BadHeader", "key,\"en\n", "bad.csv"));
    EXPECT_EQ(Localization::GetTable("Empty"), nullptr);
    EXPECT_TRUE(log.Contains("empty.csv"));
    EXPECT_TRUE(log.Contains("bad.csv"));
    // The header has an unnamed column and a second "en". Both are left out of the locales, but
    // they still take up their place: "pl" is the fifth column, so K reads "d" and not "b".
    ASSERT_TRUE(Localization::LoadTable("Dup", "key,en,,en,pl\nK,a,b,c,d\n", "dup.csv"));
    EXPECT_EQ(Localization::GetTable("Dup")->Locales(), (std::vector<std::string>{"en", "pl"}));
    ASSERT_TRUE(Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(Localization::GetString("Dup", "K"), "d");
}

// The stored choice wins if a loaded table offers it, then the device language, then English, then
// the first column.
TEST_F(LocalizationTest, DefaultLocaleIsTheStoredOneThenTheDeviceLanguageThenEnglish) {
    struct Case {
        const char* header;
        const char* device;
        const char* stored;
        const char* expected;
    };
    // With "de" and "pl" on offer and a Japanese device there is no English, so the first column
    // "de" is taken. A pt_PT device gets "pt-BR", since the language matches even though the
    // region differs. A stored "fr" that no table offers is passed over for the device's "pl".
    // With no locale column at all the answer is still "en".
    const Case cases[] = {
        {"key,en,pl", "pl_PL.UTF-8", nullptr, "pl"},
        {"key,en,pl", "ja_JP.UTF-8", nullptr, "en"},
        {"key,en,pl", "C", nullptr, "en"},
        {"key,de,pl", "ja_JP", nullptr, "de"},
        {"key,en,pt-BR", "pt_BR", nullptr, "pt-BR"},
        {"key,en,pt-BR", "pt_PT", nullptr, "pt-BR"},
        {"key,en,pl,de", "pl_PL", "de", "de"},
        {"key,en,pl", "pl_PL", "fr", "pl"},
        {"key", "pl_PL", nullptr, "en"},
    };
    for (const auto& c : cases) {
        // A new data scope for each case keeps the locale stored by one case out of the next.
        DataDirScope data;
        Localization::Reset();
        engine::Culture::SetCurrentUI(c.device);
        if (c.stored) PlayerPrefs::SetString(Localization::kSelectedLocaleKey, c.stored);
        Localization::LoadTable("T", std::string(c.header) + "\nK,x\n");
        EXPECT_EQ(Localization::SelectedLocale(), c.expected) << c.header << " " << c.device;
    }
}

TEST_F(LocalizationTest, SelectingALocaleStoresItAndAnnouncesRealChangesOnly) {
    ASSERT_TRUE(Localization::LoadTable(kTable, kCsv));
    int changes = 0;
    auto token = Localization::OnSelectedLocaleChanged.Subscribe([&] { ++changes; });
    EXPECT_FALSE(PlayerPrefs::HasKey(Localization::kSelectedLocaleKey)) << "nothing is stored before the player picks";

    EXPECT_TRUE(Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PlayerPrefs::GetString(Localization::kSelectedLocaleKey), "pl");
    // Picking the locale that is already selected succeeds but announces nothing, so listeners do
    // not rebuild their texts for no reason.
    EXPECT_TRUE(Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(changes, 1);

    engine::LogCapture log;
    // A locale that no table offers is refused: the call returns false, the selection stays, and
    // the log names the code asked for.
    EXPECT_FALSE(Localization::SetSelectedLocale("fr"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::SelectedLocale(), "pl");
    EXPECT_TRUE(log.Contains("fr"));

    // The next run starts in the stored locale.
    Localization::Reset();
    // Reset forgets the tables and the selection but leaves the stored preference, which is how a
    // restart is played through here.
    Localization::LoadTable(kTable, kCsv);
    EXPECT_EQ(Localization::SelectedLocale(), "pl");
    // The event is static and the lambda refers to the local counter, so the listener must be gone
    // before the test returns.
    Localization::OnSelectedLocaleChanged.Unsubscribe(token);
}

TEST_F(LocalizationTest, InitializationLoadsTheTablesFolderAndCompletesTheHandle) {
    WriteAsset("Localization/SupermarketLocalization.csv", kCsv);
    WriteAsset("Localization/Consent.csv", "key,en,ko\nOK,OK,확인\n");
    WriteAsset("Localization/notes.txt", "not a table");
    // Loaded before initialization under the same name as a file in the folder. The file is then
    // not read into it, which is also why its "ko" column does not appear among the available
    // locales below.
    ASSERT_TRUE(Localization::LoadTable("Consent", "key,en\nOK,Loaded by code\n"));
    int changes = 0;
    auto token = Localization::OnSelectedLocaleChanged.Subscribe([&] { ++changes; });

    EXPECT_EQ(changes, 0);
    // Waiting on the handle is what starts it.
    EXPECT_TRUE(Localization::Initialization().IsDone());
    // Finishing the initialization raises the change event once, so labels made earlier can fetch
    // their text. A second Initialize does not raise it again.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::GetString(kTable, "HINT_OPEN_THE_BOX"), "Open the box");
    EXPECT_EQ(Localization::GetString("Consent", "OK"), "Loaded by code") << "a table loaded by code is kept";
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"en", "pl"}));
    Localization::Initialize();
    EXPECT_EQ(changes, 1);
    Localization::OnSelectedLocaleChanged.Unsubscribe(token);
}

TEST_F(LocalizationTest, LocalizedStringsFollowTheLanguage) {
    ASSERT_TRUE(Localization::LoadTable(kTable, kCsv));
    LocalizedString hint(kTable, "HINT_OPEN_THE_BOX");
    std::vector<std::string> seen;
    // Subscribing does not call the listener; the first entry arrives with the first language
    // change.
    hint.StringChanged.Subscribe([&](const std::string& text) { seen.push_back(text); });
    EXPECT_EQ(hint.GetLocalizedString(), "Open the box");

    // The copy takes over the table and key and listens to language changes by itself, so both
    // objects report the Polish text below.
    LocalizedString copy = hint;
    EXPECT_EQ(copy.StringChanged.Count(), 0) << "listeners are not copied";
    std::vector<std::string> copySeen;
    copy.StringChanged.Subscribe([&](const std::string& text) { copySeen.push_back(text); });

    Localization::SetSelectedLocale("pl");
    EXPECT_EQ(seen, (std::vector<std::string>{"Otwórz pudełko"}));
    EXPECT_EQ(copySeen, (std::vector<std::string>{"Otwórz pudełko"}));

    // Changing the reference raises StringChanged at once. The selected locale is still Polish,
    // where ONLY_ENGLISH is empty, so the English text arrives.
    hint.SetReference(kTable, "ONLY_ENGLISH");
    EXPECT_EQ(seen.back(), "Only English");
    // A string with no reference gives empty text, not a bracketed key.
    EXPECT_TRUE(LocalizedString().GetLocalizedString().empty());
}

TEST_F(LocalizationTest, ALabelDestroyedDuringTheChangeIsNotCalled) {
    ASSERT_TRUE(Localization::LoadTable(kTable, kCsv));
    auto first = std::make_unique<LocalizedString>(kTable, "HINT_OPEN_THE_BOX");
    auto second = std::make_unique<LocalizedString>(kTable, "ONLY_ENGLISH");
    int secondCalls = 0;
    // This listener destroys the other string while the language change is still being announced.
    // The announcement has to notice that the second one is gone before it gets to it, or it would
    // call into freed memory.
    first->StringChanged.Subscribe([&](const std::string&) { second.reset(); });
    second->StringChanged.Subscribe([&](const std::string&) { ++secondCalls; });
    Localization::SetSelectedLocale("pl");
    // Shows that the first listener really ran; without this the zero calls below could have
    // another cause.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondCalls, 0);
}

// Each area of the game keeps its own part of a table in "<Table>/<area>.csv"; the parts load as
// one table, with the locales of all of them.
TEST_F(LocalizationTest, ATableSpreadOverAreaFilesLoadsAsOneTable) {
    WriteAsset("Localization/SupermarketLocalization/core.csv", "key,en,pl\nHINT_STORE_OPEN,Open,Otwarte\n");
    // Starts with a byte-order mark and lists Polish before English, unlike its neighbours. The
    // mark must not become part of "key", and each part has to map its cells by its own header.
    WriteAsset("Localization/SupermarketLocalization/store.csv", "\xEF\xBB\xBFkey,pl,en\nUI_PRICE,Cena,Price\n");
    WriteAsset("Localization/SupermarketLocalization/station.csv", "key,en,ja\nUI_FUEL,Fuel,燃料\n");
    WriteAsset("Localization/SupermarketLocalization/readme.txt", "not a part");
    WriteAsset("Localization/SupermarketLocalization.csv", "key,en\nLEGACY,Kept\n");
    engine::LogCapture log;
    Localization::Initialize();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    const engine::StringTable* table = Localization::GetTable(kTable);
    ASSERT_NE(table, nullptr);
    // One key from the table's own file and one from each of the three parts; readme.txt adds
    // nothing.
    EXPECT_EQ(table->Size(), 4u);
    EXPECT_EQ(table->Keys().front(), "LEGACY") << "the table's own file first, then its parts in name order";
    EXPECT_EQ(Localization::GetString(kTable, "UI_PRICE"), "Price");
    // Only station.csv has a "ja" column. One part is enough to make a locale selectable for the
    // whole table.
    ASSERT_TRUE(Localization::SetSelectedLocale("ja"));
    EXPECT_EQ(Localization::GetString(kTable, "UI_FUEL"), "燃料");
    EXPECT_EQ(Localization::GetString(kTable, "UI_PRICE"), "Price") << "a part without the locale falls back to en";
    ASSERT_TRUE(Localization::SetSelectedLocale("pl"));
    EXPECT_EQ(Localization::GetString(kTable, "UI_PRICE"), "Cena") << "columns follow each file's own header";
    EXPECT_EQ(Localization::GetString(kTable, "HINT_STORE_OPEN"), "Otwarte");
}

// The build's pack lists the tables' folder instead of the file system; the tables are the same.
TEST_F(LocalizationTest, TablesListedByThePackLoadAsFromTheFolder) {
    WriteAsset("Localization/SupermarketLocalization/store.csv", "key,en,pl\nUI_PRICE,Price,Cena\n");
    WriteAsset("Localization/SupermarketLocalization/core.csv", "key,en\nHINT_STORE_OPEN,Open\n");
    WriteAsset("Localization/SupermarketLocalization/readme.txt", "not a part");
    // Parts are read from directly inside the table's folder, not from folders below it, so
    // TOO_DEEP must not appear.
    WriteAsset("Localization/SupermarketLocalization/old/store.csv", "key,en\nTOO_DEEP,Not a part\n");
    WriteAsset("Localization/SupermarketLocalization.csv", "key,en\nLEGACY,Kept\n");
    WriteAsset("Localization/Consent.csv", "key,en,ko\nOK,OK,확인\n");
    WriteAsset("Localization/notes.txt", "not a table");
    // The folder name begins with "Localization" but is a different folder. A listing that
    // compared bare path prefixes would take it in.
    WriteAsset("LocalizationOld/Other.csv", "key,en\nOTHER,Not a table\n");
    struct Loaded {
        // What one load produced. The defaulted comparison covers each member, so the folder and
        // pack results can be checked against each other in one go.
        std::vector<std::string> tables, keys, consent, locales;
        bool operator==(const Loaded&) const = default;
    };
    // Starts from an empty service, loads whatever the current source lists and collects the
    // result. It returns a value, so it uses EXPECT; gtest's ASSERT macros need a function that
    // returns void.
    auto load = [] {
        engine::LogCapture log;
        Localization::Reset();
        Localization::Initialize();
        EXPECT_EQ(log.Lines().size(), 0u);
        Loaded l;
        // The last three names exist only if a listing went too deep or matched the wrong folder,
        // so they must never turn up in the result.
        for (const char* name : {kTable, "Consent", "Other", "old", "LocalizationOld"})
            if (Localization::GetTable(name)) l.tables.push_back(name);
        if (auto* t = Localization::GetTable(kTable)) l.keys = t->Keys();
        if (auto* t = Localization::GetTable("Consent")) l.consent = t->Keys();
        l.locales = Localization::AvailableLocales();
        return l;
    };
    const Loaded fromFolder = load();
    EXPECT_EQ(fromFolder.tables, (std::vector<std::string>{kTable, "Consent"}));
    // store.csv was written first, yet core.csv's key comes before it: parts go by name, not by
    // the order they were created in.
    EXPECT_EQ(fromFolder.keys, (std::vector<std::string>{"LEGACY", "HINT_STORE_OPEN", "UI_PRICE"}));

    TempDir packDir;
    const std::string pack = (packDir / "assets.pack").string();
    std::string error;
    // The pack is written while the folder still exists; it has to hold the tables before the
    // folder is removed.
    ASSERT_TRUE(engine::AssetPack::Write(assets_.path().string(), pack, error)) << error;
    engine::AssetDatabase::UsePack(pack);
    // The folder gone: only the pack can list (and hand out) the tables now.
    std::filesystem::remove_all(assets_ / "Localization");
    const Loaded fromPack = load();
    // The pack is process-wide too. It is switched off before the comparisons, so later tests read
    // from their own folders again.
    engine::AssetDatabase::UsePack({});
    EXPECT_EQ(fromPack, fromFolder);
    // With the pack off and the folder deleted the text is still found, because loaded tables stay
    // in memory.
    EXPECT_EQ(Localization::GetString(kTable, "UI_PRICE"), "Price");
}

TEST_F(LocalizationTest, AKeyDefinedInTwoAreaFilesIsAnErrorNamingBoth) {
    WriteAsset("Localization/SupermarketLocalization/customers.csv", "key,en\nUI_HELLO,Hello from customers\nUI_BYE,Bye\n");
    WriteAsset("Localization/SupermarketLocalization/shop.csv", "key,en\nUI_CART,Cart\n\nUI_HELLO,Hello from the shop\n");
    engine::LogCapture log;
    Localization::Initialize();
    // Exactly one error for the clash, and it has to be the last line logged, since the next check
    // reads that one.
    ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    const std::string& line = log.Lines().back().text;
    for (const char* part : {"UI_HELLO", "customers.csv", "line 2", "shop.csv", "line 4"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
    EXPECT_EQ(Localization::GetString(kTable, "UI_HELLO"), "Hello from customers") << "the first definition stays";
    EXPECT_EQ(Localization::GetString(kTable, "UI_CART"), "Cart") << "the rest of the second file loads";
}

// Keys and the header's locale codes lose the spaces and tabs around them; a row of only blank
// cells is padding and says nothing; texts keep theirs.
TEST_F(LocalizationTest, KeysAndLocalesAreTrimmedOfSpacesAndTabs) {
    engine::LogCapture log;
    // The third and fourth lines hold only spaces and tabs between their commas. They produce
    // neither a key nor a report, so K and X are the only keys.
    ASSERT_TRUE(Localization::LoadTable("Trim", "key,\ten ,  pl\t\n\t K \t, a ,\tb\n \t, ,\t\n\t,\t\nX,x,y\n", "trim.csv"));
    const engine::StringTable* table = Localization::GetTable("Trim");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Locales(), (std::vector<std::string>{"en", "pl"}));
    EXPECT_EQ(table->Keys(), (std::vector<std::string>{"K", "X"}));
    // Only keys and locale codes are trimmed. The blanks around "a" are part of the text and may
    // matter where it is shown.
    EXPECT_EQ(Localization::GetString("Trim", "K"), " a ");
    // gtest evaluates the message only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}
