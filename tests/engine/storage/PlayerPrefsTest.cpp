/*
 * Checks a key-value store of ints, floats and strings that is kept in prefs.json inside the data
 * folder. Values set through PlayerPrefs are compared twice: through its getters, which may answer
 * from memory, and through the raw file, which Slurp and FileJson read without going through the
 * store. Reopen joins the two by making the store load the file again. The tests share static
 * state, so each begins with a DataDirScope that gives it a folder to work in. The later tests
 * cover damaged files, which are moved to prefs.json.bad at the next set, and values whose writing
 * is put off.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/DataDirScope.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {
// Reads in binary mode so that a comparison sees the exact bytes. A file that cannot be opened
// gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The parser throws on an empty or malformed file, so a test that gets past this call has also
// shown that the file is valid JSON.
nlohmann::json FileJson(const DataDirScope& data) { return nlohmann::json::parse(Slurp(data / "prefs.json")); }

// Forces the next access to read the file again, as a new run of the game would.
void Reopen(const DataDirScope& data) {
    // Switching the path there and back alone would leave the store with the folder it already
    // had. The HasKey call in between makes it work with the other folder first. Values that were
    // not yet written are lost on the way, which the test of deferred values relies on.
    TempDir other;
    engine::Storage::SetPersistentDataPath(other.path());
    PlayerPrefs::HasKey("x");
    engine::Storage::SetPersistentDataPath(data.path());
}
}  // namespace

TEST(PlayerPrefsTest, ValuesSurviveARestartAndEveryChangeIsWrittenAtOnce) {
    DataDirScope data;
    PlayerPrefs::SetInt("DataSaver.LastSaveIndexKey", 2);
    // The file is read straight after the set, with no Save in between, so the set itself must
    // have written it.
    EXPECT_EQ(FileJson(data)["int"]["DataSaver.LastSaveIndexKey"], 2);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("selected-locale", "pl");
    PlayerPrefs::SetString("empty", "");
    EXPECT_EQ(FileJson(data)["string"]["selected-locale"], "pl");
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the writer has to pick the
    // shortest digits that still give the same float.
    EXPECT_EQ(FileJson(data)["float"]["volume"].dump(), "0.1") << "floats are stored in their short form";

    Reopen(data);
    EXPECT_EQ(PlayerPrefs::GetInt("DataSaver.LastSaveIndexKey"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("selected-locale"), "pl");
    // An empty string is a stored value: the key exists, and the getter must not fall back to its
    // default.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST(PlayerPrefsTest, DefaultsForMissingKeysAndForOtherTypes) {
    DataDirScope data;
    PlayerPrefs::SetString("ANALYTICS_CONSENT", "1");
    // The stored text "1" is not converted to a number. A getter of another type treats the key as
    // missing and returns the caller's default.
    EXPECT_EQ(PlayerPrefs::GetInt("ANALYTICS_CONSENT", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("ANALYTICS_CONSENT", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    // Asking for the wrong type is not damage to the file, so nothing is moved aside.
    EXPECT_FALSE(fs::exists(data / "prefs.json.bad"));

    // A key holds one value: setting another type replaces it.
    PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    EXPECT_EQ(PlayerPrefs::GetString("ANALYTICS_CONSENT", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("ANALYTICS_CONSENT"), 1);
    EXPECT_FALSE(FileJson(data)["string"].contains("ANALYTICS_CONSENT"));
}

TEST(PlayerPrefsTest, ExtremeValuesRoundTrip) {
    DataDirScope data;
    // Covers both zeros, the smallest positive float (1e-45f), the largest finite one and both
    // infinities. JSON has no number for infinity or NaN, so those need another form in the file
    // and must still come back as floats.
    const float floats[] = {0.0f, -0.0f, 1e-45f, 3.4028235e38f, -2.5f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    // NaN is kept out of the array because it never equals itself, so the EXPECT_EQ in the loop
    // below would fail for it.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetString("text", "quote \" backslash \\ newline \n zażółć");
    Reopen(data);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default of 99 is none of the stored values, so a lost key cannot pass for a stored
        // 0.
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(back, floats[i]);
        // 0.0f and -0.0f compare equal, so the sign of zero needs its own check.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i]));
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetString("text"), "quote \" backslash \\ newline \n zażółć");
}

TEST(PlayerPrefsTest, DeleteKeyAndDeleteAllAreWrittenThrough) {
    DataDirScope data;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // Deleting an absent key is allowed and must not disturb the others.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(FileJson(data)["int"].contains("a"));
    PlayerPrefs::DeleteAll();
    // After reloading, a missing "b" proves that the file was cleared and not just the values in
    // memory.
    Reopen(data);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(FileJson(data)["int"].empty());
}

TEST(PlayerPrefsTest, EachDataFolderHasItsOwnPreferences) {
    DataDirScope first;
    PlayerPrefs::SetInt("x", 1);
    {
        DataDirScope second;
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        PlayerPrefs::SetInt("x", 2);
    }
    // Back in the first folder, x must be 1 from that folder's own file, not the 2 set while the
    // second was in use.
    engine::Storage::SetPersistentDataPath(first.path());
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST(PlayerPrefsTest, MalformedFileIsReportedOnceKeptUntilASetAndThenMovedAside) {
    // The first and third texts are not JSON at all. The second and fourth are valid JSON, but
    // their top level is not an object, which counts as malformed too.
    const char* bad[] = {"{not json", "[1, 2]", "", "\"text\""};
    for (const char* content : bad) {
        DataDirScope data;
        std::ofstream(data / "prefs.json") << content;
        // The capture has to start before the first access, because that is when the file is
        // loaded and the complaint is made.
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("x", 5), 5);
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        // Neither call has anything to change here, so neither may overwrite the damaged file with
        // an empty one.
        PlayerPrefs::Save();
        PlayerPrefs::DeleteKey("x");
        // Four calls have touched the store by now, yet the path is logged once.
        EXPECT_EQ(log.Count((data / "prefs.json").string()), 1) << content;
        EXPECT_EQ(Slurp(data / "prefs.json"), content) << "reading must not touch the file";

        // The first real change needs a fresh prefs.json, so this is the point where the old bytes
        // move to the .bad file.
        PlayerPrefs::SetInt("x", 3);
        EXPECT_EQ(Slurp(data / "prefs.json.bad"), content);
        EXPECT_EQ(FileJson(data)["int"]["x"], 3);
    }
}

// A look ahead of the game's own first use (the program asks whether consent is stored before the
// scene loads) reads the file but says nothing about it: what is wrong with the file is said once,
// word for word, by the next ordinary access, as without the look. A good file says nothing.
TEST(PlayerPrefsTest, AQuietLookLeavesTheFilesComplaintToTheNextAccess) {
    // The third case is both readable and faulty: x is found, while 1.5 under "int" causes a
    // complaint.
    const struct {
        const char* content;
        bool hasKey;    // what the look finds for "x"
        bool complains;
    } cases[] = {
        {R"({"int": {"x": 1}})", true, false},
        {"{not json", false, true},
        {R"({"int": {"x": 1, "frac": 1.5}})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        DataDirScope data;
        std::ofstream(data / "prefs.json") << c.content;
        // Holds what an ordinary first access logs, as the reference for the messages that come
        // after the quiet look.
        std::vector<engine::LogCapture::Line> plain;
        {
            engine::LogCapture log;
            EXPECT_EQ(PlayerPrefs::HasKey("x"), c.hasKey);
            plain = log.Lines();
        }
        // Without a reload the file would count as already read and reported, and the quiet look
        // would have nothing to hold back.
        Reopen(data);
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefs::HasKeyQuiet("x"), c.hasKey);
        EXPECT_EQ(PlayerPrefs::HasKeyQuiet("y"), false);
        EXPECT_TRUE(log.Lines().empty());
        // The first ordinary access brings out the withheld complaint, and the GetInt after it
        // must not add a second one.
        EXPECT_EQ(PlayerPrefs::HasKey("x"), c.hasKey);
        EXPECT_EQ(PlayerPrefs::GetInt("x"), c.hasKey ? 1 : 0);
        // ASSERT and not EXPECT, because the lines are indexed below and must exist.
        ASSERT_EQ(log.Lines().size(), c.complains ? 1u : 0u);
        ASSERT_EQ(plain.size(), log.Lines().size());
        if (c.complains) {
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text, plain[0].text);
            PlayerPrefs::SetInt("x", 3);
            EXPECT_EQ(Slurp(data / "prefs.json.bad"), c.content) << "the file is still kept aside";
        }
    }
}

TEST(PlayerPrefsTest, EntriesOfTheWrongTypeAreSkippedAndTheRestIsKept) {
    DataDirScope data;
    // Under "int", 1.5 is not whole and 99999999999 does not fit an int. The text under "float"
    // and the number under "string" have the wrong type. The whole number 2 under "float" is fine
    // and reads as 2.0.
    const std::string content =
        R"({"int": {"ok": 4, "frac": 1.5, "huge": 99999999999}, "float": {"f": 2, "bad": "x"},
           "string": {"s": "yes", "n": 5}, "extra": 1})";
    std::ofstream(data / "prefs.json") << content;
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "yes");
    EXPECT_FALSE(PlayerPrefs::HasKey("frac"));
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    // Several entries are bad, but they share a single log line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("prefs.json"));

    // Skipped entries are not carried into the new file, so the original is kept whole in the .bad
    // file while valid neighbours such as "s" are written again.
    PlayerPrefs::SetInt("ok", 5);
    EXPECT_EQ(Slurp(data / "prefs.json.bad"), content);
    auto json = FileJson(data);
    EXPECT_EQ(json["int"]["ok"], 5);
    EXPECT_EQ(json["string"]["s"], "yes");
}

// A deferred value is read at once but reaches the file only with the next write of any value or
// with Save; a failed Save says why and keeps the value for the next try.
TEST(PlayerPrefsTest, ADeferredValueWaitsForTheNextWrite) {
    DataDirScope data;
    PlayerPrefs::SetInt("DataSaver.LastSaveIndexKey", 0);
    PlayerPrefs::SetIntDeferred("DataSaver.LastSaveIndexKey", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("DataSaver.LastSaveIndexKey"), 3);
    EXPECT_EQ(FileJson(data)["int"]["DataSaver.LastSaveIndexKey"], 0);

    PlayerPrefs::SetString("selected-locale", "pl");
    EXPECT_EQ(FileJson(data)["int"]["DataSaver.LastSaveIndexKey"], 3) << "the next write carries it";

    PlayerPrefs::SetIntDeferred("DataSaver.LastSaveIndexKey", 1);
    // A hook that returns false makes the write fail without needing a real disk error.
    engine::Storage::SetWriteHook([](engine::Storage::WriteStep, const fs::path&) { return false; });
    std::string why;
    EXPECT_FALSE(PlayerPrefs::SaveQuiet(why));
    EXPECT_FALSE(why.empty());
    // An empty hook lets writes through again; without this the retry below would fail too.
    engine::Storage::SetWriteHook({});
    // The failed save left the earlier file intact: still 3, not the pending 1.
    EXPECT_EQ(FileJson(data)["int"]["DataSaver.LastSaveIndexKey"], 3);
    EXPECT_TRUE(PlayerPrefs::SaveQuiet(why)) << why;
    EXPECT_EQ(FileJson(data)["int"]["DataSaver.LastSaveIndexKey"], 1);

    // The 2 exists only in memory, so the reload drops it and the 1 from the last successful save
    // returns.
    PlayerPrefs::SetIntDeferred("DataSaver.LastSaveIndexKey", 2);
    Reopen(data);  // a crash before anything wrote it: the file's value stands
    EXPECT_EQ(PlayerPrefs::GetInt("DataSaver.LastSaveIndexKey"), 1);
}
