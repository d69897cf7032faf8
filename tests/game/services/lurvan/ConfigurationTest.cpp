/*
 * Follows server text through three stages: InvariantNumber turns text into numbers,
 * ConfigurationJson reads a document whose known values are strings, and ConfigurationParser
 * converts that document into a typed Configuration. Failures differ by stage: the first two
 * report through an error string, while the parser returns false or true and writes to the log.
 * For that reason the parser tests share a fixture that keeps the last parsed record and a log
 * capture, and ParseText always runs the reader before the parser. Most checks are rows of a
 * table, each run under its own trace.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/core/Log.h"
#include "game/services/lurvan/config/ConfigurationJson.h"
#include "game/services/lurvan/config/ConfigurationParser.h"
#include "game/services/lurvan/core/InvariantNumber.h"
#include "LurvanTestScope.h"

namespace {

using namespace lurvan;

TEST(LurvanNumbers, ServerNumbersReadTheSameInEveryLanguage) {
    // A comma-decimal device language must not change how "0.5" reads.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer into storage that the next setlocale call may overwrite, so the
    // name is copied before the locale is switched.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    // Each target type has its own success flag because one text can suit one type and not
    // another: "2147483648" is one past the 32-bit maximum, so it fails there but reads as a
    // 64-bit integer and as a double. The value beside a false flag is a filler and is not
    // compared.
    struct Case {
        const char* text;
        bool ok32;
        std::int32_t v32;
        bool ok64;
        std::int64_t v64;
        bool okD;
        double vD;
    };
    // Blanks, tabs and newlines around a number are accepted, but not between digits. Fractions
    // and exponents are for doubles alone, so "1e3" is 1000.0 and yet no integer. Text that
    // overflows is refused, not clamped: "9223372036854775808" is one past the 64-bit maximum, and
    // "1e999" fails where it could have become infinity.
    const Case cases[] = {
        {"12", true, 12, true, 12, true, 12.0},
        {" 12 ", true, 12, true, 12, true, 12.0},
        {"\t-7\n", true, -7, true, -7, true, -7.0},
        {"+3", true, 3, true, 3, true, 3.0},
        {"0.5", false, 0, false, 0, true, 0.5},
        {"0,5", false, 0, false, 0, false, 0},
        {"1.5", false, 0, false, 0, true, 1.5},
        {"1e3", false, 0, false, 0, true, 1000.0},
        {".25", false, 0, false, 0, true, 0.25},
        {"", false, 0, false, 0, false, 0},
        {"  ", false, 0, false, 0, false, 0},
        {"-", false, 0, false, 0, false, 0},
        {"abc", false, 0, false, 0, false, 0},
        {"12abc", false, 0, false, 0, false, 0},
        {"1 2", false, 0, false, 0, false, 0},
        {"--1", false, 0, false, 0, false, 0},
        {"2147483647", true, 2147483647, true, 2147483647, true, 2147483647.0},
        {"-2147483648", true, INT32_MIN, true, INT32_MIN, true, -2147483648.0},
        {"2147483648", false, 0, true, 2147483648LL, true, 2147483648.0},
        {"-9223372036854775808", false, 0, true, INT64_MIN, true, -9223372036854775808.0},
        {"9223372036854775808", false, 0, false, 0, true, 9223372036854775808.0},
        {"99999999999999999999999", false, 0, false, 0, true, 1e23},
        {"1e999", false, 0, false, 0, false, 0},
        {"nan", false, 0, false, 0, false, 0},
        {"inf", false, 0, false, 0, false, 0},
        {"0x10", false, 0, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        std::string error;
        std::int32_t v32 = 0;
        std::int64_t v64 = 0;
        double vD = 0;
        EXPECT_EQ(InvariantNumber::TryParseInt32(c.text, v32, error), c.ok32);
        if (c.ok32) {
            EXPECT_EQ(v32, c.v32);
        }
        EXPECT_EQ(InvariantNumber::TryParseInt64(c.text, v64, error), c.ok64);
        if (c.ok64) {
            EXPECT_EQ(v64, c.v64);
        }
        // Drops whatever the two integer calls may have left behind, so a non-empty message
        // further down can only come from TryParseDouble.
        error.clear();
        bool okD = InvariantNumber::TryParseDouble(c.text, vD, error);
        EXPECT_EQ(okD, c.okD);
        if (c.okD) {
            EXPECT_DOUBLE_EQ(vD, c.vD);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // The locale belongs to the whole process, so later tests would inherit the German one without
    // this. The checks above are all EXPECT and not ASSERT, because a failed ASSERT would return
    // before reaching this line.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(LurvanConfigurationJson, ReaderRefusesDocumentsOfTheWrongShape) {
    struct Case {
        const char* name;
        std::string text;
        const char* errorFragment;
    };
    // A hundred arrays are opened and none is closed. The expected error is about depth and not a
    // parse error, so the depth limit has to stop the reader before it notices that the text ends
    // early.
    std::string deep(100, '[');
    // Errors inside a table name the table and the index of the entry, such as networks[0]. The
    // oversized row is well-formed JSON of 10485774 bytes, 14 of them around the long value, so
    // its size is the one reason to refuse it.
    const Case cases[] = {
        {"malformed", "{\"app_id\": ", "parse error"},
        {"not an object", "[1, 2]", "must be an object"},
        {"number where text belongs", R"({"app_id": "a", "config_ts": 100})", "\"config_ts\" must be a string"},
        {"bool in a network", R"({"networks": [{"network_id": true}]})", "networks[0]: \"network_id\" must be a string"},
        {"table that is not an array", R"({"meta": {"key": "x"}})", "\"meta\" must be an array"},
        {"array of non-objects", R"({"content": ["x"]})", "content[0]: must be an object"},
        {"deep nesting", R"({"meta": )" + deep, "nested too deeply"},
        {"10 MB of data", "{\"app_id\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}", "too large"},
        {"invalid UTF-8", "{\"app_id\": \"\xff\xfe\"}", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationJson doc;
        std::string error;
        EXPECT_FALSE(ConfigurationJson::Read(c.text, doc, error));
        // Searching for a fragment leaves the wording around it free to change, while the part
        // that tells one cause from another stays fixed.
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
}

TEST(LurvanConfigurationJson, MissingTextsReadEmptyAndMissingTablesReadAsNone) {
    ConfigurationJson doc;
    std::string error;
    // The rule that values must be strings covers known keys only: "unknown" holds the number 5
    // and the document is still accepted. A table given as null counts as missing.
    ASSERT_TRUE(ConfigurationJson::Read(R"({"app_id": "k", "unknown": 5, "meta": null, "content": [{"name": "n"}]})", doc, error)) << error;
    EXPECT_EQ(doc.app_id, "k");
    EXPECT_EQ(doc.config_ts, "");
    EXPECT_FALSE(doc.networks.has_value());
    EXPECT_FALSE(doc.meta.has_value());
    ASSERT_TRUE(doc.content.has_value());
    // Inside a content entry a missing number stays distinguishable from an empty one, unlike the
    // top-level config_ts, which reads as "". The parser treats the two differently: missing
    // becomes 0 quietly, empty is logged as an error.
    EXPECT_FALSE((*doc.content)[0].validto.has_value());

    // Rendered back, the document reads again to the same values.
    ConfigurationJson again;
    ASSERT_TRUE(ConfigurationJson::Read(doc.ToPrettyText(), again, error)) << error;
    EXPECT_EQ(again.app_id, "k");
    EXPECT_EQ((*again.content)[0].name, "n");
}

// Runs reader and parser together. Parse fills `configuration` through its argument, so a test can
// inspect the record after ParseText returns, even when the result was false.
class LurvanParserTest : public ::testing::Test {
protected:
    // The text is expected to be readable, so a false result stands for a failed conversion and
    // not for bad JSON. A read failure is recorded as a test failure of its own.
    bool ParseText(const std::string& text) {
        ConfigurationJson doc;
        std::string error;
        EXPECT_TRUE(ConfigurationJson::Read(text, doc, error)) << error;
        return ConfigurationParser::Parse(doc, configuration);
    }
    std::shared_ptr<Configuration> configuration;
    engine::LogCapture cap;
};

TEST_F(LurvanParserTest, GoodDocumentParsesEveryTableInDocumentOrder) {
    ASSERT_TRUE(ParseText(R"({
      "app_id": "abc", "config_ts": "1", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "-4",
      "networks": [
        {"network_id": "7", "type_id": "2", "network_iid": "B", "type_iid": "video", "weight": "0.25"},
        {"network_id": "8", "type_id": "1", "network_iid": "A", "type_iid": "interstitial", "weight": "3"}
      ],
      "content": [
        {"name": "crosspromo_x", "type": "video", "file": "a/x.mp4", "validto": "0", "limit": "3", "url": "https://u", "metats": "5", "filets": "6"},
        {"name": "still", "type": "Video", "file": "b.png"},
        {"name": "g", "type": "gif"}, {"name": "i", "type": "image"}
      ],
      "meta": [{"key": "show_type", "value": "2"}, {"key": "z", "value": "1"}]
    })"));
    const Configuration& c = *configuration;
    EXPECT_EQ(c.ApplicationKey, "abc");
    EXPECT_EQ(c.ConfigurationTimestamp, 1);
    EXPECT_EQ(c.MetadataTimestamp, -4);
    // The rows are listed against their natural order, type 2 before type 1 and name "B" before
    // "A", so sorting by either would swap them and fail here.
    ASSERT_EQ(c.AdsNetworks.size(), 2u);
    EXPECT_EQ(c.AdsNetworks[0].Id, 7);
    EXPECT_EQ(c.AdsNetworks[0].TypeId, 2);
    EXPECT_EQ(c.AdsNetworks[0].NetworkName, "B");
    EXPECT_EQ(c.AdsNetworks[0].TypeName, "video");
    EXPECT_DOUBLE_EQ(c.AdsNetworks[0].Weight, 0.25);
    EXPECT_EQ(c.AdsNetworks[1].NetworkName, "A");
    ASSERT_TRUE(c.Content);
    ASSERT_EQ(c.Content->size(), 4u);
    const ContentEntry& x = (*c.Content)[0];
    EXPECT_EQ(x.Name, "crosspromo_x");
    EXPECT_EQ(x.Type, ContentType::Video);
    EXPECT_EQ(x.FilePath, "a/x.mp4");
    EXPECT_EQ(x.Limit, 3);
    EXPECT_EQ(x.Url, "https://u");
    EXPECT_EQ(x.MetaTimestamp, 5);
    EXPECT_EQ(x.FileTimestamp, 6);
    EXPECT_EQ((*c.Content)[1].Type, ContentType::Unknown) << "type names are case-sensitive";
    // This entry has no validto at all. It reads as 0 and the parse still succeeds, and the last
    // check of the test makes sure that no line containing "error" was logged for it.
    EXPECT_EQ((*c.Content)[1].ValidTo, 0);
    EXPECT_EQ((*c.Content)[2].Type, ContentType::Gif);
    EXPECT_EQ((*c.Content)[3].Type, ContentType::Image);
    ASSERT_TRUE(c.Metadata);
    ASSERT_EQ(c.Metadata->size(), 2u);
    EXPECT_EQ((*c.Metadata)[0].Key, "show_type");
    EXPECT_EQ((*c.Metadata)[0].Value, "2");
    EXPECT_FALSE(cap.Contains("error"));
}

TEST_F(LurvanParserTest, BadNumbersFailOrZeroAsEachTableSays) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* line;
    };
    // Four valid timestamps shared by the table rows, so that the bad number in the network or
    // content table is the only thing that can go wrong.
    const std::string ts = R"("config_ts": "1", "adn_ts": "1", "cdn_ts": "1", "meta_ts": "1")";
    // A bad or missing timestamp and a bad network number fail the whole parse. A bad content
    // number is only logged and the result stays true. The content row has to remain last, because
    // the checks after the loop look at the record it leaves behind.
    const Case cases[] = {
        {"missing timestamps", R"({"app_id": "kept"})", false, "timestamps parser error: "},
        {"decimal timestamp", R"({"app_id": "kept", "config_ts": "1", "adn_ts": "1.5", "cdn_ts": "1", "meta_ts": "1"})", false,
         "timestamps parser error: "},
        {"network weight abc", "{\"app_id\": \"kept\", " + ts + R"(, "networks": [{"network_id": "1", "type_id": "1", "weight": "abc"}]})",
         false, "ads network parser error: "},
        {"network comma decimal", "{\"app_id\": \"kept\", " + ts + R"(, "networks": [{"network_id": "1", "type_id": "1", "weight": "0,5"}]})",
         false, "ads network parser error: "},
        {"content bad number", "{\"app_id\": \"kept\", " + ts + R"(, "content": [{"name": "n", "validto": "", "limit": "3", "metats": "4", "filets": "5"}]})",
         true, "content parse error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neighbouring rows expect the same log line, so without clearing, a line from the row
        // before would satisfy the check.
        cap.Clear();
        EXPECT_EQ(ParseText(c.text), c.ok);
        EXPECT_TRUE(cap.Contains(c.line));
        ASSERT_TRUE(configuration);
        EXPECT_EQ(configuration->ApplicationKey, "kept") << "the record is handed over before conversion";
    }
    // The entry with the bad number stays, with that number and the ones after it at 0.
    const ContentEntry& e = configuration->Content->at(0);
    // The empty validto is converted first and stops the conversion of this entry: limit, metats
    // and filets hold the valid texts "3", "4" and "5" and still end up 0.
    EXPECT_EQ(e.Name, "n");
    EXPECT_EQ(e.ValidTo, 0);
    EXPECT_EQ(e.Limit, 0);
    EXPECT_EQ(e.MetaTimestamp, 0);
    EXPECT_EQ(e.FileTimestamp, 0);
}

TEST_F(LurvanParserTest, MissingTablesAreEmpty) {
    ASSERT_TRUE(ParseText(R"({"config_ts": "1", "adn_ts": "1", "cdn_ts": "1", "meta_ts": "1"})"));
    // The three missing tables end up in three forms: networks as a plain empty list, content as
    // no value, metadata as a present but empty list. Code using Content must therefore test it
    // before dereferencing.
    EXPECT_TRUE(configuration->AdsNetworks.empty());
    EXPECT_FALSE(configuration->Content.has_value());
    ASSERT_TRUE(configuration->Metadata.has_value());
    EXPECT_TRUE(configuration->Metadata->empty());
}

}  // namespace
