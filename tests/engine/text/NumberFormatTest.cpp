/*
 * Checks the conversion between numbers and text in both directions, for several cultures.
 * Formatting takes custom patterns such as "#,##0.00", standard codes such as "N2", or the general
 * form, which is the shortest text that reads back to the same number. Custom patterns and
 * standard codes round differently, so the same value can give different last digits. Parsing
 * takes a set of styles that says which signs, separators and symbols may appear, and reports
 * failure by its return value. The random test ties the two halves together by parsing what the
 * general form wrote.
 */
#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include "engine/core/Log.h"

using engine::Culture;
using engine::NumberFormat;
using engine::NumberStyles;

namespace {
// A function, unlike the cultures below, so the invariant culture is fetched when a test uses it
// and not during static initialization.
const Culture& Inv() { return Culture::Invariant(); }
const Culture kPolish = Culture::FromName("pl_PL.UTF-8");
const Culture kGerman = Culture::FromName("de_DE");
const Culture kSwiss = Culture::FromName("de_CH");
const Culture kFrench = Culture::FromName("fr_FR");
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// Rounding works on decimal digits, not on the binary value. 1.005 is stored slightly below 1.005,
// but cut to 15 digits it is exactly 1.005, and the half then rounds up to 1.01. Digits past the
// fifteenth print as zeros, as the case with 17 decimals shows. A negative value that rounds to
// zero loses its minus sign.
TEST(NumberFormatTest, CustomPatternsOfDoubles) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // "0" forces a digit and "#" leaves out a needless one, so 0 with "#" gives no text at all.
    // Each comma after the last digit place divides by 1000: 1234567890 with "0,," is 1234.56789,
    // printed as 1235. "%" multiplies by 100, so 0.256 becomes 26%. Sections split by ";" serve
    // positive, negative and zero values. The negative one writes no minus of its own, and 0.001
    // takes the zero section because it rounds to 0.00.
    const Case cases[] = {
        {1.5, "0.00", "1.50"},
        {0, "0.00", "0.00"},
        {-1.234, "0.00", "-1.23"},
        {-0.001, "0.00", "0.00"},
        // Doubles are first cut to 15 digits, then rounded half away from zero.
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {999.995, "0.00", "1000.00"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.23456789012345678, "0.00000000000000000", "1.23456789012346000"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {0.5, "#,##0.00", "0.50"},
        {5, "0.##", "5"},
        {5.1, "0.##", "5.1"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {12345.678, "#", "12346"},
        {5, "00.0", "05.0"},
        {123.456, ".00", "123.46"},
        {1e20, "0", "100000000000000000000"},
        {0.256, "0%", "26%"},
        {1234567890, "0,,", "1235"},
        {3, "'$'0.00", "$3.00"},
        {3, "\\#0", "#3"},
        {-3, "0.00;(0.00)", "(3.00)"},
        {3, "0.00;(0.00)", "3.00"},
        {0.001, "0.00;(0.00);'zero'", "zero"},
        {std::nan(""), "0.00", "NaN"},
        {-std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format, Inv()), c.expected) << c.format << " " << c.value;
}

TEST(NumberFormatTest, CustomPatternsOfFloatsUseSevenDigits) {
    struct Case {
        float value;
        const char* format;
        const char* expected;
    };
    // A float is cut to seven digits before the pattern applies. 1234567.8f becomes 1234568, so
    // its decimals are zeros, while 123456.7f just fits and keeps its 7.
    const Case cases[] = {
        {2.675f, "0.00", "2.68"},  // 2.67499995 as a float, 2.675000 at seven digits
        {0.1f, "0.00", "0.10"},
        {1.005f, "0.00", "1.01"},
        {123456.7f, "0.00", "123456.70"},
        {1234567.8f, "0.00", "1234568.00"},
        {99.999f, "0.00", "100.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format, Inv()), c.expected) << c.value;
}

TEST(NumberFormatTest, StandardFormats) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // The same 1.005 that gives 1.01 with "0.00" gives 1.00 with "F2", because its exact value
    // lies below the half. True ties go to the even digit: 2.5 gives 2, 3.5 gives 4. "G3" switches
    // to an exponent because 123456 has more than three digits before the point. "E" writes at
    // least three exponent digits, "G" two. Without a precision, "F" and "N" use two decimals.
    const Case cases[] = {
        // Fixed formats round the exact binary value, ties to even.
        {1.005, "F2", "1.00"},
        {2.5, "F0", "2"},
        {3.5, "F0", "4"},
        {0.25, "F1", "0.2"},
        {-0.004, "F2", "0.00"},
        {2, "F", "2.00"},
        {1234.5678, "N2", "1,234.57"},
        {1234.5, "N0", "1,234"},
        {-1234567, "N", "-1,234,567.00"},
        {1234.5678, "E2", "1.23E+003"},
        {0.0001234, "e3", "1.234e-004"},
        {0, "E1", "0.0E+000"},
        {1234.5, "G4", "1234"},
        {123456, "G3", "1.23E+05"},
        {2.99, "R", "2.99"},
        {0.1 + 0.2, "G", "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format, Inv()), c.expected) << c.format << " " << c.value;
}

TEST(NumberFormatTest, UnknownFormatIsLoggedOnceAndFallsBackToTheGeneralForm) {
    // The fallback hides the mistake from the caller, so the log is the one place where it shows.
    // It names the format in quotes, once for each format and not once for each call.
    engine::LogCapture log;
    EXPECT_EQ(NumberFormat::Format(2.5, "X", Inv()), "2.5");
    EXPECT_EQ(NumberFormat::Format(2.5, "X", Inv()), "2.5");
    // "D2" pads whole numbers, so it is unknown for a double, though the integer test uses "D5".
    EXPECT_EQ(NumberFormat::Format(2.5, "D2", Inv()), "2.5");
    EXPECT_EQ(log.Count("\"X\""), 1);
    EXPECT_EQ(log.Count("\"D2\""), 1);
}

TEST(NumberFormatTest, Integers) {
    EXPECT_EQ(NumberFormat::Format(5, "0.00", Inv()), "5.00");
    // The precision counts digits without the sign: five digits after the minus.
    EXPECT_EQ(NumberFormat::Format(-42, "D5", Inv()), "-00042");
    EXPECT_EQ(NumberFormat::Format(1234567, "N0", Inv()), "1,234,567");
    // All nine digits must survive. The nearest float is 123456792, so integers cannot take that
    // route.
    EXPECT_EQ(NumberFormat::Format(123456789, "", Inv()), "123456789");
    // The magnitude of this value does not fit a signed 64-bit integer, so simply negating it
    // would overflow.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::int64_t>::min(), "0", Inv()), "-9223372036854775808");
    // Above the signed range, so unsigned values must not pass through a signed type.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::uint64_t>::max(), "N0", Inv()),
              "18,446,744,073,709,551,615");
    // The comma divides by 1000, giving 1.5, which rounds to 2. K is no pattern character and is
    // copied.
    EXPECT_EQ(NumberFormat::Format(1500, "0,K", Inv()), "2K");
    // The general form of an integer has no group separators, whatever the culture.
    EXPECT_EQ(NumberFormat::Format(7, "G", kPolish), "7");
}

// The pattern is written with "." and "," in every case; the culture decides what is printed in
// their place. The last check shows that it also picks the text for infinity, a symbol in Polish
// and a word in the invariant culture.
TEST(NumberFormatTest, CulturesChangeSeparatorsOnly) {
    EXPECT_EQ(NumberFormat::Format(1.5, "0.00", kPolish), "1,50");
    EXPECT_EQ(NumberFormat::Format(1234.5, "N2", kPolish), "1\u00A0234,50");
    EXPECT_EQ(NumberFormat::Format(1234.5f, "#,##0.00", kGerman), "1.234,50");
    EXPECT_EQ(NumberFormat::Format(1234.5, "N2", kSwiss), "1\u2019234.50");
    EXPECT_EQ(NumberFormat::Format(-1234.5, "N1", kFrench), "-1\u202F234,5");
    EXPECT_EQ(NumberFormat::General(2.5f, kPolish), "2,5");
    EXPECT_EQ(NumberFormat::General(kInf, kPolish), "\u221E");
}

TEST(NumberFormatTest, GeneralIsTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* expected;
    };
    // Plain notation runs from 0.0001 up to 100000000 here, while 0.00001 and 1E+09 use an
    // exponent of at least two digits. 123456789.0f is really 123456792, but the shorter 123456790
    // reads back to the same float and is preferred. Negative zero keeps its sign, unlike in the
    // patterns.
    const Case cases[] = {
        {2.99f, "2.99"},
        {3.0f, "3"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-60.0f, "-60"},
        {1e-4f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {1e8f, "100000000"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {-0.0f, "-0"},
        {std::nanf(""), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::General(c.value, Inv()), c.expected) << c.expected;
    EXPECT_EQ(NumberFormat::General(123.456, Inv()), "123.456");
    // Doubles stay in plain notation longer than floats: 1e16 is still written out, and 1e17 has
    // an exponent.
    EXPECT_EQ(NumberFormat::General(1e16, Inv()), "10000000000000000");
    EXPECT_EQ(NumberFormat::General(1e17, Inv()), "1E+17");
    EXPECT_EQ(NumberFormat::General(5e-324, Inv()), "5E-324");
}

TEST(NumberFormatTest, GeneralTextsReadBackExactlyInEveryCulture) {
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    // The cultures differ in their decimal separator, so writer and reader must agree on more than
    // the point.
    for (const Culture* culture : {&Inv(), &kPolish, &kFrench}) {
        for (int i = 0; i < 20000; ++i) {
            // Random bits, not random values, reach every size of float, the tiny denormal ones
            // included. memcpy turns them into a float without breaking the aliasing rules.
            std::uint32_t bits = rng();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            // Some bit patterns are infinity or NaN, and NaN would fail the equality check below
            // even if read back correctly.
            if (!std::isfinite(f)) continue;
            float back = 0;
            std::string text = NumberFormat::General(f, *culture);
            ASSERT_TRUE(NumberFormat::TryParseFloat(text, *culture, back)) << text;
            ASSERT_EQ(back, f) << text;
            // A fraction from 0 up to but not including 1, scaled by a power of two from -100 to
            // 99, spreads the doubles over many sizes.
            double d = std::ldexp(static_cast<double>(rng()) / 4294967296.0, static_cast<int>(rng() % 200) - 100);
            double dback = 0;
            text = NumberFormat::General(d, *culture);
            ASSERT_TRUE(NumberFormat::TryParseDouble(text, *culture, dback)) << text;
            ASSERT_EQ(dback, d) << text;
        }
    }
}

TEST(NumberFormatTest, ParsingFloats) {
    // The styles most cases use: signs, outer spaces, a decimal point, an exponent and group
    // separators, but no parentheses, trailing sign or currency.
    const NumberStyles kDefault = NumberStyles::Float | NumberStyles::AllowThousands;
    struct Case {
        const char* text;
        const Culture* culture;
        NumberStyles styles;
        std::optional<float> expected;
    };
    // Group separators are skipped without checking the size of the groups, so "1,5" is 15 in the
    // invariant culture but 1.5 in Polish, where the comma is the decimal separator. A number too
    // large for a float still parses and gives infinity, and one too small gives 0. An exponent
    // needs digits, so "1e" fails. Polish groups may use a plain space as well as the no-break
    // one. With every style allowed, parentheses or a trailing minus make the number negative, and
    // the currency symbol must fit the culture.
    const Case cases[] = {
        {"1.5", &Inv(), kDefault, 1.5f},
        {" -1.5 ", &Inv(), kDefault, -1.5f},
        {"+2", &Inv(), kDefault, 2.0f},
        {"1e3", &Inv(), kDefault, 1000.0f},
        {"1E-2", &Inv(), kDefault, 0.01f},
        {"2.5e+1", &Inv(), kDefault, 25.0f},
        {"1,234.5", &Inv(), kDefault, 1234.5f},
        {"1,5", &Inv(), kDefault, 15.0f},
        {".5", &Inv(), kDefault, 0.5f},
        {"5.", &Inv(), kDefault, 5.0f},
        {"000.000100", &Inv(), kDefault, 0.0001f},
        {"1e39", &Inv(), kDefault, kInf},
        {"-1e999999999999", &Inv(), kDefault, -kInf},
        {"1e-50", &Inv(), kDefault, 0.0f},
        {"Infinity", &Inv(), kDefault, kInf},
        {"-infinity", &Inv(), kDefault, -kInf},
        {"\u221E", &Inv(), kDefault, kInf},
        {"\u22121.5", &Inv(), kDefault, -1.5f},
        {".", &Inv(), kDefault, std::nullopt},
        {"", &Inv(), kDefault, std::nullopt},
        {"   ", &Inv(), kDefault, std::nullopt},
        {"-", &Inv(), kDefault, std::nullopt},
        {"1e", &Inv(), kDefault, std::nullopt},
        {"1e+", &Inv(), kDefault, std::nullopt},
        {"1.2.3", &Inv(), kDefault, std::nullopt},
        {",5", &Inv(), kDefault, std::nullopt},
        {"- 1", &Inv(), kDefault, std::nullopt},
        {"--1", &Inv(), kDefault, std::nullopt},
        {"1.5x", &Inv(), kDefault, std::nullopt},
        {"0x10", &Inv(), kDefault, std::nullopt},
        {"(5)", &Inv(), kDefault, std::nullopt},
        {"5-", &Inv(), kDefault, std::nullopt},
        {"1,234.5", &Inv(), NumberStyles::Float, std::nullopt},
        {"1 5", &Inv(), kDefault, std::nullopt},
        // Device cultures with a decimal comma.
        {"1,5", &kPolish, kDefault, 1.5f},
        {"1.5", &kPolish, kDefault, std::nullopt},
        {"1 234,5", &kPolish, kDefault, 1234.5f},
        {"1\u00A0234,5", &kPolish, kDefault, 1234.5f},
        {"1.234,5", &kGerman, kDefault, 1234.5f},
        // Every style at once, as saved prices are read.
        {"(5)", &Inv(), NumberStyles::Any, -5.0f},
        {"5-", &Inv(), NumberStyles::Any, -5.0f},
        {"\u00A45", &Inv(), NumberStyles::Any, 5.0f},
        {"z\u01425", &kPolish, NumberStyles::Any, 5.0f},
        {"$5", &kPolish, NumberStyles::Any, std::nullopt},
        {" 1,234.50e1 ", &Inv(), NumberStyles::Any, 12345.0f},
        {"1.5", &Inv(), NumberStyles::Integer, std::nullopt},
        // The card terminal's decimal numbers.
        {"12.5", &Inv(), NumberStyles::Number, 12.5f},
        {"1..2", &Inv(), NumberStyles::Number, std::nullopt},
        {"1e3", &Inv(), NumberStyles::Number, std::nullopt},
    };
    for (const auto& c : cases) {
        // A marker that no case expects, so the check for failed parses can tell whether the
        // output was touched.
        float out = 123.0f;
        bool ok = NumberFormat::TryParseFloat(c.text, *c.culture, out, c.styles);
        // ASSERT stops the test on a mismatch, so the dereference of expected below never meets an
        // empty optional.
        ASSERT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok) {
            EXPECT_EQ(out, *c.expected) << c.text;
            // Equality cannot tell 0 from -0, so the sign is compared too; this matters for
            // "1e-50".
            EXPECT_EQ(std::signbit(out), std::signbit(*c.expected)) << c.text;
        } else {
            EXPECT_EQ(out, 123.0f) << "a failed parse leaves the output alone";
        }
    }
    // NaN needs isnan, since the table's equality check could not pass for it.
    float nan = 0;
    EXPECT_TRUE(NumberFormat::TryParseFloat("NaN", Inv(), nan));
    EXPECT_TRUE(std::isnan(nan));
    // Starts positive and nonzero, so the sign bit must come from the parsed text.
    float negativeZero = 1;
    EXPECT_TRUE(NumberFormat::TryParseFloat("-0.0", Inv(), negativeZero));
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(NumberFormatTest, ParsingRoundsCorrectlyEvenForLongTexts) {
    // Halfway between two floats, decided by a digit far beyond what is kept.
    std::string justAbove = "16777217." + std::string(900, '0') + "1";
    float f = 0;
    ASSERT_TRUE(NumberFormat::TryParseFloat(justAbove, Inv(), f));
    // Floats near 2^24 are 2 apart, so 16777217 lies midway between 16777216 and 16777218. The
    // final 1 after 900 zeros lifts the value above the middle; dropping it would give the lower
    // float.
    EXPECT_EQ(f, 16777218.0f);
    // Without the extra digit it is an exact tie, which goes to the float with the even last bit.
    ASSERT_TRUE(NumberFormat::TryParseFloat("16777217", Inv(), f));
    EXPECT_EQ(f, 16777216.0f);
    // Far above the largest float, so the result is infinity and not an error, however many digits
    // there are.
    std::string many(2000, '9');
    ASSERT_TRUE(NumberFormat::TryParseFloat(many, Inv(), f));
    EXPECT_EQ(f, kInf);
    double d = 0;
    // The digits alone are 1e-401, which a double would round to 0. The exponent must be combined
    // with the position of the first digit before converting: -401 + 400 gives 0.1.
    ASSERT_TRUE(NumberFormat::TryParseDouble("0." + std::string(400, '0') + "1e400", Inv(), d));
    EXPECT_EQ(d, 0.1);
}

TEST(NumberFormatTest, ParsingIntegers) {
    struct Case {
        const char* text;
        NumberStyles styles;
        std::optional<int> expected;
    };
    // What counts is whether the value is whole, not how it is written: with the Any styles
    // "5.00", "1e3" and "1.5e1" pass, while "5.5" and "1e-1" fail. Values outside the int range
    // are refused and not wrapped or clamped, so 2147483648 fails although -2147483648 is fine.
    const Case cases[] = {
        {"42", NumberStyles::Integer, 42},
        {" -42 ", NumberStyles::Integer, -42},
        {"+0", NumberStyles::Integer, 0},
        {"007", NumberStyles::Integer, 7},
        {"2147483647", NumberStyles::Integer, 2147483647},
        {"-2147483648", NumberStyles::Integer, std::numeric_limits<int>::min()},
        {"2147483648", NumberStyles::Integer, std::nullopt},
        {"99999999999999999999999", NumberStyles::Integer, std::nullopt},
        {"1,000", NumberStyles::Integer, std::nullopt},
        {"1,000", NumberStyles::Any, 1000},
        {"5.00", NumberStyles::Any, 5},
        {"5.5", NumberStyles::Any, std::nullopt},
        {"1e3", NumberStyles::Any, 1000},
        {"1e-1", NumberStyles::Any, std::nullopt},
        {"1.5e1", NumberStyles::Any, 15},
        {"", NumberStyles::Integer, std::nullopt},
        {"--1", NumberStyles::Integer, std::nullopt},
        {"4 2", NumberStyles::Integer, std::nullopt},
        {"NaN", NumberStyles::Any, std::nullopt},
    };
    for (const auto& c : cases) {
        // No case expects -1, so it reveals whether a failed parse wrote to the output.
        int out = -1;
        bool ok = NumberFormat::TryParseInt(c.text, Inv(), out, c.styles);
        ASSERT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok) EXPECT_EQ(out, *c.expected) << c.text;
        else EXPECT_EQ(out, -1);
    }
    std::int64_t big = 0;
    EXPECT_TRUE(NumberFormat::TryParseInt64("9223372036854775807", Inv(), big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
    // The negative limit is one larger in magnitude than the positive one, so a parser that builds
    // the positive value first would overflow here.
    EXPECT_TRUE(NumberFormat::TryParseInt64("-9223372036854775808", Inv(), big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    // One past the largest value: the parse must fail and not wrap round to a negative number.
    EXPECT_FALSE(NumberFormat::TryParseInt64("9223372036854775808", Inv(), big));
}
