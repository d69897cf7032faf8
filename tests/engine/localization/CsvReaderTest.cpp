/*
 * Checks how CsvReader splits text into rows of fields, using tables of input text and expected
 * rows. One test reads whole texts through ReadAll and compares fields, starting line and broken
 * state; the other calls Next row by row to see what a broken row leaves behind. A row starts at a
 * line number counted from 1, and blank lines yield no row but still count. After a broken row,
 * reading resumes on the line after the one where that row began.
 */
#include "engine/localization/CsvReader.h"

#include <gtest/gtest.h>

using engine::CsvReader;
using Fields = std::vector<std::string>;

namespace {
// One row a case should produce. For a broken row the fields are left empty here and are not
// compared.
struct Expected {
    Fields fields;
    int line;
    bool broken = false;
};
}  // namespace

TEST(CsvReaderTest, ReadsRowsTheWaySpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> rows;
    };
    const Case cases[] = {
        {"plain", "a,b,c", {{{"a", "b", "c"}, 1}}},
        {"crlf", "a,b\r\nc,d\r\n", {{{"a", "b"}, 1}, {{"c", "d"}, 2}}},
        {"lone cr", "a\rb", {{{"a"}, 1}, {{"b"}, 2}}},
        {"blank lines", "a\n\n\r\n\nb\n\n", {{{"a"}, 1}, {{"b"}, 5}}},
        {"comma in quotes", "\"x,y\",z", {{{"x,y", "z"}, 1}}},
        {"doubled quotes", "\"he said \"\"hi\"\"\",2", {{{"he said \"hi\"", "2"}, 1}}},
        {"line break in quotes", "\"one\r\ntwo\",b\nc", {{{"one\ntwo", "b"}, 1}, {{"c"}, 3}}},
        {"empty quoted", "a,\"\"", {{{"a", ""}, 1}}},
        {"text around doubled quotes and a lone cr in quotes", "\"ab\"\"cd\ref\"\"\",g",
         {{{"ab\"cd\nef\"", "g"}, 1}}},
        {"quoted field ending the text", "x,\"last one\"", {{{"x", "last one"}, 1}}},
        {"trailing comma", "a,\nb,,", {{{"a", ""}, 1}, {{"b", "", ""}, 2}}},
        {"only commas", ",\n", {{{"", ""}, 1}}},
        {"short and long rows", "k,en,pl\nx\ny,1,2,3,4", {{{"k", "en", "pl"}, 1}, {{"x"}, 2}, {{"y", "1", "2", "3", "4"}, 3}}},
        {"byte-order mark", "\xEF\xBB\xBFkey,en", {{{"key", "en"}, 1}}},
        {"quote inside a plain field", "a,b\"c\"", {{{"a", "b\"c\""}, 1}}},
        {"spaces kept", " a , b ", {{{" a ", " b "}, 1}}},
        {"empty", "", {}},
        // A broken row costs that row only; reading goes on at the next line.
        {"open quote", "k1,\"open\nk2,ok\n", {{{}, 1, true}, {{"k2", "ok"}, 2}}},
        {"text after closing quote", "\"a\"b,c\nd", {{{}, 1, true}, {{"d"}, 2}}},
        {"open quote swallowing a later quote", "k1,\"hello\nk2,world\nk3,\"x\"",
         {{{}, 1, true}, {{"k2", "world"}, 2}, {{"k3", "x"}, 3}}},
        {"open quote on the last line", "a,b\n\"c", {{{"a", "b"}, 1}, {{}, 2, true}}},
        // Fields longer than the reader's steps, with what ends them just before, on and after
        // a step's edge.
        {"long plain fields", std::string(63, 'a') + "," + std::string(64, 'b') + "\n" + std::string(65, 'c') + "\r\nd",
         {{{std::string(63, 'a'), std::string(64, 'b')}, 1}, {{std::string(65, 'c')}, 2}, {{"d"}, 3}}},
        {"long quoted fields", "\"" + std::string(63, 'q') + "\"\"" + std::string(70, 'r') + "\r\n" + std::string(130, 's') + "\",t",
         {{{std::string(63, 'q') + "\"" + std::string(70, 'r') + "\n" + std::string(130, 's'), "t"}, 1}}},
        {"a long line without commas", std::string(1000, 'z') + "\n" + std::string(129, 'y'),
         {{{std::string(1000, 'z')}, 1}, {{std::string(129, 'y')}, 2}}},
    };
    for (const auto& c : cases) {
        auto rows = CsvReader::ReadAll(c.text);
        // The counts must match before the rows are compared by index. A mismatch ends the whole
        // test, so the cases after it do not run.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].line, c.rows[i].line) << c.name << " row " << i;
            // A row counts as broken when its error text is not empty; the wording is not checked.
            EXPECT_EQ(!rows[i].error.empty(), c.rows[i].broken) << c.name << " row " << i;
            if (!c.rows[i].broken) {
                EXPECT_EQ(rows[i].fields, c.rows[i].fields) << c.name << " row " << i;
            }
        }
    }
}

// A broken row still hands out the fields read before the broken one (the font list reads every
// row's fields), and the next row is whole again.
TEST(CsvReaderTest, ABrokenRowKeepsTheFieldsBeforeTheBrokenOne) {
    struct Case {
        const char* name;
        std::string text;
        Fields broken;
        Fields next;
    };
    // In the second case the very first field is broken, so nothing is kept. In the third, the two
    // long fields before "z"! survive with their full 70 and 80 characters.
    const Case cases[] = {
        {"open quote in the second field", "k1,\"open\nk2,ok", {"k1"}, {"k2", "ok"}},
        {"text after the first field's closing quote", "\"a\"b,c\nd,e,f", {}, {"d", "e", "f"}},
        {"third field broken after two long ones", std::string(70, 'x') + "," + std::string(80, 'y') + ",\"z\"!\nq",
         {std::string(70, 'x'), std::string(80, 'y')}, {"q"}},
    };
    for (const auto& c : cases) {
        CsvReader reader(c.text);
        // One Row is reused for each call, so Next has to replace the fields and clear the error.
        // Leftovers from the broken row would show in the second read.
        CsvReader::Row row;
        ASSERT_TRUE(reader.Next(row)) << c.name;
        EXPECT_FALSE(row.error.empty()) << c.name;
        EXPECT_EQ(row.fields, c.broken) << c.name;
        ASSERT_TRUE(reader.Next(row)) << c.name;
        EXPECT_TRUE(row.error.empty()) << c.name;
        EXPECT_EQ(row.fields, c.next) << c.name;
        EXPECT_FALSE(reader.Next(row)) << c.name;
    }
}
