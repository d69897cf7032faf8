/*
 * Runs small tables of format strings through TextFormat and compares the results exactly.
 * Positional fills numbered placeholders from a list, and Named fills them from a map. A
 * LogCapture that is alive during the calls shows that good input logs nothing, while broken input
 * stays in the output and is reported.
 */
#include "engine/text/TextFormat.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::TextFormat;

TEST(TextFormatTest, PositionalValues) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const std::vector<std::string> args = {"a", "b", "\u017C"};
    // A positive width pads on the left, a negative one on the right. The last argument is one
    // character but two bytes in UTF-8, so the single space in its row shows that width counts
    // characters.
    const Case cases[] = {
        {"{0} of {1}", "a of b"},
        {"{1}{0}{0}", "baa"},
        {"{{0}} is {0}", "{0} is a"},
        {"}}{{", "}{"},
        {"[{0,3}]", "[  a]"},
        {"[{0,-3}]", "[a  ]"},
        {"[{2,2}]", "[ \u017C]"},
        {"{0:0.00}", "a"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    engine::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(TextFormat::Positional(c.format, args), c.expected) << c.format;
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TextFormatTest, BrokenPlaceholdersStayVisibleAndAreLoggedOncePerFormat) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} and {3}", "a and {3}"},
        {"{X}", "{X}"},
        {"{}", "{}"},
        {"{-1}", "{-1}"},
        {"value {0", "value {0"},
        {"{0 {1}", "{0 b"},
        {"a } b", "a } b"},
        {"{0,x}", "{0,x}"},
        {"{0,99999999}", "{0,99999999}"},
    };
    engine::LogCapture log;
    // Each format runs twice but may log only once. In "{0 {1}" the unclosed brace stays as text
    // and the scan goes on, so {1} still becomes b.
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::Positional(c.format, {"a", "b"}), c.expected) << c.format;
        EXPECT_EQ(TextFormat::Positional(c.format, {"a", "b"}), c.expected) << c.format;
        EXPECT_EQ(log.Count(std::string("\"") + c.format + "\""), 1) << c.format;
    }
}

TEST(TextFormatTest, NamedValues) {
    const std::map<std::string, std::string> args = {{"X", "5"}, {"GAME_NAME", "Shop"}};
    EXPECT_EQ(TextFormat::Named("Needs {X} more", args), "Needs 5 more");
    EXPECT_EQ(TextFormat::Named("{GAME_NAME}: {X}{X}", args), "Shop: 55");
    engine::LogCapture log;
    // Two unknown names in one format give one log line, not two.
    EXPECT_EQ(TextFormat::Named("{Y} and {0}", args), "{Y} and {0}");
    EXPECT_EQ(log.Lines().size(), 1u);
}
