#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonReader.h"
#include "support/AuthoredJsonFiles.h"

namespace {
using json = nlohmann::json;

// Equal values of equal kinds all the way down: a whole number read as unsigned by one parser
// and signed by the other compares equal with ==, yet fields read it differently.
::testing::AssertionResult SameValue(const json& a, const json& b, const std::string& at = "/") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": kind " << a.type_name() << " against " << b.type_name() << " ("
                                             << static_cast<int>(a.type()) << " / " << static_cast<int>(b.type()) << ")";
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " keys against " << b.size();
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " against " << j.key();
            if (auto r = SameValue(*i, *j, at + i.key() + "/"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " items against " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameValue(a[i], b[i], at + std::to_string(i) + "/"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonReader, ReadsWhatTheGeneralParserReadsWithTheSameKinds) {
    const char* documents[] = {
        R"({})",
        R"([])",
        "  \n\t\r{ \"a\" : [ 1 , 2 ] }  \n",
        R"({"t": true, "f": false, "n": null})",
        R"([0, -0, 7, -7, 18446744073709551615, -9223372036854775808, 9223372036854775807])",
        R"([1.5, -0.0, 1e3, 1E-2, 2.5e+10, 0.1, 123456789.123456789, 5e-324, 1.7976931348623157e308])",
        R"(["plain", "", "quote \" slash \\ solidus \/ controls \b\f\n\r\t"])",
        R"(["\u00e9\u20AC", "\ud83d\ude00", "\u0000 inside"])",
        "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"]",
        R"({"b": 1, "a": 2, "b": 3})",
        R"({"deep": {"er": [[[{"x": [1, {"y": []}]}]]]}})",
        R"("a lone text")",
        R"(42)",
        // Left to the general parser: a whole number beyond 64 bits is a double there.
        R"([18446744073709551616, -9223372036854775809])",
        // Left to the general parser too: a byte order mark, which it skips.
        "\xef\xbb\xbf{\"a\": 1}",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        json expected = json::parse(text);
        json read = engine::JsonReader::Parse(text);
        EXPECT_TRUE(SameValue(read, expected));
    }
}

// Including a number too large for a double, which the general parser reports as out of range.
TEST(JsonReader, BadTextGivesTheGeneralParsersError) {
    const char* documents[] = {
        "",
        "   ",
        R"({"a": 1,})",
        R"([1, 2,])",
        R"({"a" 1})",
        R"({a: 1})",
        R"({"a": 1} trailing)",
        R"({"a": 1}})",
        R"(["unterminated)",
        "[\"a control \x01 character\"]",
        R"(["bad escape \q"])",
        R"(["short \u12"])",
        R"(["lone second half \udc00"])",
        R"(["first half alone \ud83d"])",
        R"(["first half then not a second \ud83d\u0041"])",
        "[\"bad utf-8 \xc3\x28\"]",
        "[\"overlong \xc0\xaf\"]",
        "[\"encoded surrogate \xed\xa0\x80\"]",
        "[\"beyond U+10FFFF \xf4\x90\x80\x80\"]",
        "[\"cut short \xe2\x82\"]",
        "[\xc3\xa9]",
        R"([01])",
        R"([1.])",
        R"([.5])",
        R"([1e])",
        R"([-])",
        R"([+1])",
        R"([1e400])",
        R"([tru])",
        R"([nul])",
        R"({"a": /* comment */ 1})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        json ignored;
        EXPECT_FALSE(engine::JsonReader::TryParse(text, ignored));
        std::string expected, actual;
        try {
            json parsed = json::parse(text);
        } catch (const json::exception& e) {
            expected = e.what();
        }
        try {
            json parsed = engine::JsonReader::Parse(text);
        } catch (const json::exception& e) {
            actual = e.what();
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(actual, expected);
    }
}

TEST(JsonReader, NestingBeyondItsDepthIsLeftToTheGeneralParser) {
    // Past the reader's 512 levels, and shallow enough for this test's own recursive comparison.
    std::string deep = std::string(600, '[') + "1" + std::string(600, ']');
    json ignored;
    EXPECT_FALSE(engine::JsonReader::TryParse(deep, ignored));
    EXPECT_TRUE(SameValue(engine::JsonReader::Parse(deep), json::parse(deep)));
}

TEST(JsonReader, EveryAuthoredFileReadsTheSameWithoutHandingOver) {
    // The game's own scenes, prefabs and data assets: each must be read by the quick path (or
    // the start-up gains nothing) into exactly what the general parser makes of it.
    ForEachAuthoredJsonFile([](std::string text) {
        json read;
        ASSERT_TRUE(engine::JsonReader::TryParse(text, read));
        EXPECT_TRUE(SameValue(read, json::parse(text)));
    });
}

}  // namespace
