#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonDocument.h"
#include "support/AuthoredJsonFiles.h"

namespace {
using engine::JsonDocument;
using engine::JsonValue;
using json = nlohmann::json;

// The compact value against the general parser's, kind by kind: a loader reads the kinds (a
// whole number as unsigned or signed), the members' order and each member by its key.
::testing::AssertionResult Same(const JsonValue& a, const json& b, const std::string& at = "/") {
    auto fail = [&] { return ::testing::AssertionFailure() << at << ": " << a.Dump() << " against " << b.dump(); };
    switch (a.GetKind()) {
        case JsonValue::Kind::Null:
            if (!b.is_null()) return fail();
            break;
        case JsonValue::Kind::Boolean:
            if (!b.is_boolean() || a.Boolean() != b.get<bool>()) return fail();
            break;
        case JsonValue::Kind::Integer:
            if (!b.is_number_integer() || b.is_number_unsigned() || a.Number<std::int64_t>() != b.get<std::int64_t>()) return fail();
            break;
        case JsonValue::Kind::Unsigned:
            if (!b.is_number_unsigned() || a.Number<std::uint64_t>() != b.get<std::uint64_t>()) return fail();
            break;
        case JsonValue::Kind::Float: {
            if (!b.is_number_float()) return fail();
            double x = a.Number<double>(), y = b.get<double>();
            if (std::memcmp(&x, &y, sizeof x) != 0) return fail();
            break;
        }
        case JsonValue::Kind::String:
            if (!b.is_string() || a.String() != b.get<std::string>()) return fail();
            break;
        case JsonValue::Kind::Array:
            if (!b.is_array() || a.Size() != b.size()) return fail();
            for (size_t i = 0; i < a.Size(); ++i)
                if (auto r = Same(a[i], b[i], at + std::to_string(i) + "/"); !r) return r;
            break;
        case JsonValue::Kind::Object: {
            if (!b.is_object() || a.Size() != b.size()) return fail();
            auto it = b.begin();
            for (const engine::JsonMember& m : a.Members()) {
                if (m.key != it.key()) return ::testing::AssertionFailure() << at << ": key " << m.key << " against " << it.key();
                if (auto r = Same(m.value, *it, at + it.key() + "/"); !r) return r;
                const JsonValue* found = a.Find(it.key());
                if (found != &m.value) return ::testing::AssertionFailure() << at << ": key " << it.key() << " not found by name";
                ++it;
            }
            if (a.Find("not a key of this object")) return ::testing::AssertionFailure() << at << ": found a key it lacks";
            break;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(JsonDocument, ReadsWhatTheGeneralParserReads) {
    std::string manyKeys = "{";
    for (int i = 40; i > 0; --i) manyKeys += "\"k" + std::to_string(i % 23) + "\": " + std::to_string(i) + ",";
    manyKeys += "\"\": 0}";
    struct Case {
        std::string text;
        bool quick;  // read by the quick reader, not handed over
    } cases[] = {
        {R"({})", true},
        {R"([])", true},
        {"  \n\t\r{ \"a\" : [ 1 , 2 ] }  \n", true},
        {R"({"t": true, "f": false, "n": null})", true},
        {R"([0, -0, 7, -7, 18446744073709551615, -9223372036854775808, 9223372036854775807])", true},
        {R"([1.5, -0.0, 1e3, 1E-2, 2.5e+10, 0.1, 123456789.123456789, 5e-324, 1.7976931348623157e308])", true},
        {R"(["plain", "", "quote \" slash \\ solidus \/ controls \b\f\n\r\t"])", true},
        {R"(["\u00e9\u20AC", "\ud83d\ude00", "\u0000 inside", "a\u0041b"])", true},
        {"[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"]", true},
        // Keys in their order, the last value of a repeated key, escaped keys.
        {R"({"b": 1, "a": 2, "b": 3, "c\u0041": 4, "cA": 5, "B": 6})", true},
        {manyKeys, true},
        {R"({"deep": {"er": [[[{"x": [1, {"y": []}]}]]], "z": {"a": {}, "": []}}})", true},
        {R"("a lone text")", true},
        {R"(42)", true},
        {std::string(512, '[') + std::string(512, ']'), true},
        // Left to the general parser: a whole number beyond 64 bits (a double there), a byte
        // order mark (skipped there), nesting beyond the quick reader's depth.
        {R"({"big": [18446744073709551616, -9223372036854775809], "b": 1, "a": 2, "b": 3})", false},
        {"\xef\xbb\xbf{\"a\": 1, \"esc\\n\": \"t\\u00e9\"}", false},
        {std::string(600, '[') + "{\"b\": 1, \"a\": [2]}" + std::string(600, ']'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        json expected = json::parse(c.text);
        EXPECT_EQ(JsonDocument::TryRead(c.text) != nullptr, c.quick);
        auto doc = JsonDocument::Read(c.text);
        EXPECT_TRUE(Same(doc->Root(), expected));
        EXPECT_EQ(doc->Root().ToJson(), expected);
    }
}

// Texts and indentation are read several bytes at a time: a quote, escape, control character,
// UTF-8 byte or line break must be seen wherever it falls, and so must the end of the text.
TEST(JsonDocument, EveryLengthOfTextAndIndentationReadsTheSame) {
    const std::string breaks[] = {"\"", "\\n", "\xc3\xa9", "\x01", "\\u0041"};
    for (size_t run = 0; run <= 17; ++run) {
        for (const std::string& b : breaks) {
            const std::string text = "{\n" + std::string(run, ' ') + "\"k" + std::string(run, 'a') + "\":" +
                                     std::string(run % 9, ' ') + "\t\"" + std::string(run, 'b') + b + std::string(run % 5, 'c') +
                                     "\"" + std::string(run, ' ') + "\r\n" + std::string(run / 2, ' ') + "}" + std::string(run, ' ');
            SCOPED_TRACE(text);
            std::string expected, actual;
            json general;
            try {
                general = json::parse(text);
            } catch (const json::exception& e) {
                expected = e.what();
            }
            try {
                auto doc = JsonDocument::Read(text);
                EXPECT_TRUE(Same(doc->Root(), general));
            } catch (const json::exception& e) {
                actual = e.what();
            }
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(JsonDocument, BadTextThrowsTheGeneralParsersError) {
    const char* documents[] = {
        "",
        R"({"a": 1,})",
        R"([1, 2,])",
        R"({"a" 1})",
        R"({"a": 1} trailing)",
        R"(["unterminated)",
        "[\"a control \x01 character\"]",
        R"(["bad escape \q"])",
        R"(["lone second half \udc00"])",
        "[\"bad utf-8 \xc3\x28\"]",
        "[\"encoded surrogate \xed\xa0\x80\"]",
        R"([01])",
        R"([1.])",
        R"([1e400])",
        R"({"a": /* comment */ 1})",
        "\xef\xbb\xbf{\"a\": }",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonDocument::TryRead(text), nullptr);
        std::string expected, actual;
        const std::type_info* expectedType = nullptr;
        const std::type_info* actualType = nullptr;
        try {
            json parsed = json::parse(text);
        } catch (const json::exception& e) {
            expected = e.what();
            expectedType = &typeid(e);
        }
        try {
            auto doc = JsonDocument::Read(text);
        } catch (const json::exception& e) {
            actual = e.what();
            actualType = &typeid(e);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(actual, expected);
        // The loaders tell a syntax error from a number out of range by its kind.
        ASSERT_NE(actualType, nullptr);
        EXPECT_EQ(*actualType, *expectedType);
    }
}

TEST(JsonDocument, TextsWithoutEscapesStayInTheDocumentsText) {
    auto doc = JsonDocument::Read(R"({"name": "Shelf", "escaped": "a\tb"})");
    const std::string& text = doc->Text();
    std::string_view name = doc->Root().Find("name")->String();
    EXPECT_EQ(name, "Shelf");
    EXPECT_TRUE(name.data() >= text.data() && name.data() < text.data() + text.size());
    EXPECT_EQ(doc->Root().Find("escaped")->String(), "a\tb");
}

TEST(JsonDocument, EveryAuthoredFileReadsQuicklyAndTheSame) {
    ForEachAuthoredJsonFile([](std::string text) {
        json expected = json::parse(text);
        auto doc = JsonDocument::TryRead(std::move(text));
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(Same(doc->Root(), expected));
    });
}

}  // namespace

// A borrowed text (a file's bytes in the assets pack) reads as the same text owned, stops at its
// own end although other bytes follow it in memory, and keeps its plain texts where they lie.
TEST(JsonDocument, ABorrowedTextReadsAsAnOwnedOneUpToItsEnd) {
    const std::string texts[] = {
        R"({"name": "Shelf", "n": [1, 2.5, -3], "esc": "a\tb"})",
        "42",
        "  [true, null]\n",
        "\xef\xbb\xbf{\"a\": 1}",
        std::string(600, '[') + std::string(600, ']'),
        R"({"a": 1,})",
        R"(["unterminated)",
        "12",
        "",
    };
    const std::string followers[] = {"", "0", "]", "\"tail\"", " trailing", "}"};
    for (const std::string& text : texts) {
        for (const std::string& after : followers) {
            SCOPED_TRACE(text.substr(0, 60) + " followed by " + after);
            const std::string memory = text + after;
            const std::string_view borrowed(memory.data(), text.size());
            std::string expected, actual;
            json owned;
            try {
                owned = JsonDocument::Read(text)->Root().ToJson();
            } catch (const json::exception& e) {
                expected = e.what();
            }
            try {
                auto doc = JsonDocument::ReadBorrowed(borrowed);
                EXPECT_EQ(doc->Root().ToJson(), owned);
                if (const JsonValue* name = doc->Root().IsObject() ? doc->Root().Find("name") : nullptr) {
                    EXPECT_TRUE(name->String().data() >= memory.data() && name->String().data() < memory.data() + text.size());
                }
            } catch (const json::exception& e) {
                actual = e.what();
            }
            EXPECT_EQ(actual, expected);
        }
    }
}

namespace {

// Two documents' values alike to the bit: kinds, numbers' bits, texts, members' keys and order,
// and every member found by its key.
::testing::AssertionResult Alike(const JsonValue& a, const JsonValue& b, const std::string& at = "/") {
    auto fail = [&](const std::string& what) {
        return ::testing::AssertionFailure() << at << ": " << what << ": " << a.Dump().substr(0, 200) << " against "
                                             << b.Dump().substr(0, 200);
    };
    if (a.GetKind() != b.GetKind()) return fail("kinds differ");
    switch (a.GetKind()) {
        case JsonValue::Kind::Null: break;
        case JsonValue::Kind::Boolean:
            if (a.Boolean() != b.Boolean()) return fail("values differ");
            break;
        case JsonValue::Kind::Integer:
        case JsonValue::Kind::Unsigned:
            if (a.Number<std::uint64_t>() != b.Number<std::uint64_t>()) return fail("values differ");
            break;
        case JsonValue::Kind::Float: {
            double x = a.Number<double>(), y = b.Number<double>();
            if (std::memcmp(&x, &y, sizeof x) != 0) return fail("bits differ");
            break;
        }
        case JsonValue::Kind::String:
            if (a.String() != b.String()) return fail("texts differ");
            break;
        case JsonValue::Kind::Array:
            if (a.Size() != b.Size()) return fail("sizes differ");
            for (size_t i = 0; i < a.Size(); ++i)
                if (auto r = Alike(a[i], b[i], at + std::to_string(i) + "/"); !r) return r;
            break;
        case JsonValue::Kind::Object: {
            if (a.Size() != b.Size()) return fail("sizes differ");
            for (size_t i = 0; i < a.Size(); ++i) {
                const engine::JsonMember& m = a.Members()[i];
                if (m.key != b.Members()[i].key) return fail("key " + std::string(m.key) + " against " + std::string(b.Members()[i].key));
                if (auto r = Alike(m.value, b.Members()[i].value, at + std::string(m.key) + "/"); !r) return r;
                if (a.Find(m.key) != &m.value) return fail("key " + std::string(m.key) + " not found by name");
            }
            if (a.Find("not a key of this object")) return fail("found a key it lacks");
            break;
        }
    }
    return ::testing::AssertionSuccess();
}

// A text's document read back from its cooked form.
::testing::AssertionResult CooksAlike(const std::string& text) {
    auto read = JsonDocument::Read(text);
    const std::string cooked = JsonDocument::Cook(read->Root());
    auto back = JsonDocument::ReadCooked(cooked);
    if (!back) return ::testing::AssertionFailure() << "the cooked form does not read back";
    // Cooked again, the same bytes: nothing is lost or added on the way.
    if (JsonDocument::Cook(back->Root()) != cooked) return ::testing::AssertionFailure() << "cooks differently the second time";
    return Alike(back->Root(), read->Root());
}

}  // namespace

TEST(JsonDocument, ACookedDocumentReadsBackAsItsText) {
    std::string manyKeys = "{";
    for (int i = 40; i > 0; --i) manyKeys += "\"k" + std::to_string(i % 23) + "\": " + std::to_string(i) + ",";
    manyKeys += "\"\": 0}";
    std::string longList = "[";
    for (int i = 0; i < 1000; ++i) longList += std::to_string(i * 37 % 101) + ".25, \"t" + std::to_string(i % 7) + "\", ";
    longList += "null]";
    const std::string cases[] = {
        // Empty containers, alone and nested, and single values at the top.
        "{}", "[]", "[[]]", "[{}]", R"({"a": {}, "b": [], "c": [{}, []]})", R"("")", R"("a lone text")", "0", "true",
        "false", "null",
        // Numbers at their limits: the kinds and the bits of doubles.
        R"([0, -0, 7, -7, 18446744073709551615, -9223372036854775808, 9223372036854775807])",
        R"([1.5, -0.0, 1e3, 1E-2, 2.5e+10, 0.1, 123456789.123456789, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308])",
        R"({"big": [18446744073709551616, -9223372036854775809]})",
        // Escapes, unicode escapes and raw UTF-8, a NUL inside a text.
        R"(["quote \" slash \\ solidus \/ controls \b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00", "\u0000 inside"])",
        "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"]",
        // Repeated keys (the last value kept), escaped keys, an empty key, keys sorted both ways.
        R"({"b": 1, "a": 2, "b": 3, "c\u0041": 4, "cA": 5, "B": 6, "": 7})", manyKeys,
        // The same texts as keys and values, kept once in the cooked form.
        R"({"name": "name", "list": ["name", "list", "name"], "x": {"name": "list"}})",
        R"({"deep": {"er": [[[{"x": [1, {"y": []}]}]]], "z": {"a": {}, "": []}}})", longList,
        "[\"" + std::string(70000, 'w') + "\"]",
        // Read by the general parser: a byte order mark, nesting beyond the quick reader's depth.
        "\xef\xbb\xbf{\"a\": 1, \"esc\\n\": \"t\\u00e9\"}",
        std::string(600, '[') + "{\"b\": 1, \"a\": [2]}" + std::string(600, ']'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_TRUE(CooksAlike(text));
    }
}

TEST(JsonDocument, EveryAuthoredFileCooksToTheSameDocument) {
    ForEachAuthoredJsonFile([](std::string text) { EXPECT_TRUE(CooksAlike(text)); });
}

// Visits every value, key and text byte: how many values there are.
size_t Walk(const JsonValue& v) {
    size_t seen = 1;
    for (char c : v.String()) seen += c == '\x7f';
    for (const JsonValue& item : v.Items()) seen += Walk(item);
    for (const engine::JsonMember& m : v.Members()) {
        for (char c : m.key) seen += c == '\x7f';
        seen += Walk(m.value);
    }
    return seen;
}

// Whatever happened to a cooked form's bytes, reading it gives a whole document or none: no
// read outside its bytes, no value that holds itself.
// Documents with more lists and objects than the reader keeps on its stack: read whole, and
// refused when the header counts one container fewer or more than the records hold.
TEST(JsonDocument, ACookedFormWithManyContainersIsReadOrRefusedWhole) {
    const std::string texts[] = {
        std::string(700, '[') + std::string(700, ']'),
        "[" + [] {
            std::string s;
            for (int i = 0; i < 900; ++i) s += std::string(i ? "," : "") + "{\"k\": [" + std::to_string(i) + "]}";
            return s;
        }() + "]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        auto doc = JsonDocument::Read(text);
        const std::string good = JsonDocument::Cook(doc->Root());
        auto back = JsonDocument::ReadCooked(good);
        ASSERT_TRUE(back);
        EXPECT_EQ(Walk(back->Root()), Walk(doc->Root()));
        uint32_t containers = 0;
        for (int i = 0; i < 4; ++i) containers |= uint32_t(uint8_t(good[16 + i])) << (8 * i);
        for (uint32_t counted : {containers - 1, containers + 1, 0u, 1u}) {
            std::string bytes = good;
            for (int i = 0; i < 4; ++i) bytes[16 + i] = char((counted >> (8 * i)) & 0xFF);
            EXPECT_EQ(JsonDocument::ReadCooked(bytes), nullptr) << counted;
        }
    }
}

TEST(JsonDocument, ADamagedCookedFormIsRefusedOrReadWhole) {
    auto doc = JsonDocument::Read(R"({"name": "Shelf", "on": true, "n": [1, -2, 2.5, "t", null], "o": {"k": {}, "l": [[]]}})");
    const std::string good = JsonDocument::Cook(doc->Root());
    ASSERT_TRUE(JsonDocument::ReadCooked(good));
    auto put32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // The root record is at 24, the six items' records (16 bytes) from 40, then the members'
    // (24 bytes), the first of them "n".
    const size_t members = 40 + 16 * 6;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut inside the header", [](std::string& b) { b.resize(30); }},
        {"the last byte missing", [](std::string& b) { b.pop_back(); }},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }},
        {"another magic", [](std::string& b) { b[0] = 'X'; }},
        {"an item more counted", [&](std::string& b) { put32(b, 8, 7); }},
        {"a member fewer counted", [&](std::string& b) { put32(b, 12, 5); }},
        {"a container more counted", [&](std::string& b) { put32(b, 16, 7); }},
        {"a container fewer counted", [&](std::string& b) { put32(b, 16, 5); }},
        {"no container counted, an object at the root", [&](std::string& b) { put32(b, 16, 0); }},
        {"texts' size grown", [&](std::string& b) { put32(b, 20, 0xFFFFFF00u); }},
        {"an unknown kind", [&](std::string& b) { b[24] = 8; }},
        {"the root a list of more items than there are", [&](std::string& b) { put32(b, 28, 1000); }},
        {"the root a text past the texts", [&](std::string& b) {
             b[24] = char(JsonValue::Kind::String);
             put32(b, 28, 3);
             put32(b, 32, 0xFFFFFFF0u);
         }},
        {"a boolean neither true nor false", [&](std::string& b) {
             for (size_t at = members; at + 24 <= b.size(); at += 24)
                 if (b[at + 8] == char(JsonValue::Kind::Boolean)) b[at + 16] = 2;
         }},
        {"a key past the texts", [&](std::string& b) { put32(b, members, 0xFFFFFFF0u); }},
        {"a key's size past the texts", [&](std::string& b) { put32(b, members + 4, 0xFFFFFFF0u); }},
        {"a list counting the items of others", [&](std::string& b) { put32(b, members + 12, 6); }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        EXPECT_EQ(JsonDocument::ReadCooked(bytes), nullptr) << c.what;
    }
    // Every byte changed in turn: refused, or a whole document that can be walked.
    for (size_t at = 0; at < good.size(); ++at) {
        for (int flip : {0x01, 0x80, 0xFF}) {
            std::string bytes = good;
            bytes[at] = char(bytes[at] ^ flip);
            auto back = JsonDocument::ReadCooked(bytes);
            EXPECT_TRUE(!back || Walk(back->Root()) > 0) << at;
        }
    }
}
