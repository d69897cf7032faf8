/*
 * Writes numbers as text by a format string and reads them back, both under a given Culture. For
 * formatting, the value is wrapped in a Source, reduced to a Decimal of plain digits and a scale,
 * and laid out either as a standard format (a letter with up to two digits) or as a custom
 * pattern. Parsing runs the other way: Reader collects a Decimal from the text, and ParseFloating
 * or ParseInteger turns it into the target type. Digits are rounded before layout, so the
 * functions that build text mostly place and pad them. The formats remembered by WarnOnce are the
 * one state kept between calls.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A decimal number: value = 0.digits x 10^scale. `digits` has no leading or trailing zeros;
// empty means zero.
struct Decimal {
    // 12.5 is "125" with scale 2, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    // Kept apart from the digits, so a negative zero can still be told from zero.
    bool negative = false;
};

// Leading zeros lower the scale as they go, while trailing ones are simply dropped: "00120" with
// scale 3 becomes "12" with scale 1, still 1.2. Zero ends with scale 0 and keeps its sign flag.
void Normalize(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Reads to_chars output: "1.2345e+07", "5e-01", "123.450".
Decimal FromChars(std::string_view s, bool negative) {
    Decimal d;
    d.negative = negative;
    size_t e = s.find('e');
    std::string_view mantissa = s.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = s.substr(e + 1);
        // from_chars accepts a leading minus but not a plus.
        if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
        std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    }
    size_t point = mantissa.find('.');
    int intDigits = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    // For "1.2345e+07" one digit stands before the point, so the scale is 1 + 7 = 8, and 0.12345 x
    // 10^8 is the same value.
    d.scale = intDigits + exponent;
    Normalize(d);
    return d;
}

// `significant` 0 asks for the shortest digits that read back as the same value.
template <class T>
Decimal Significant(T value, int significant) {
    // The longest request is E99, which asks for 100 digits; with the point and the exponent that
    // is 106 characters at most.
    char buf[128];
    // Staying in type T matters for the shortest form: 0.1f gives "1", while the same number
    // widened to double would need many more digits. The sign travels separately through signbit,
    // which also sees negative zero.
    T magnitude = std::fabs(value);
    auto r = significant > 0
                 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1)
                 : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromChars(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), std::signbit(value));
}

// Exactly rounded to `decimals` places (ties to even on the exact binary value).
Decimal Fixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with the point and 99 decimals, the most
    // a standard format can ask for, that makes 409 characters.
    std::string buf(420, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, decimals);
    return FromChars(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())), std::signbit(value));
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal d;
    d.digits = std::to_string(magnitude);
    // Counted before Normalize drops trailing zeros, so 1200 becomes "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    d.negative = negative;
    Normalize(d);
    return d;
}

// Keeps `keep` digits (counted from the first digit), rounding half away from zero.
void RoundHalfUp(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // Even the first digit lies past the rounding place, so the result is zero: 0.004 to one
    // decimal has scale -2 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        Normalize(d);
        return;
    }
    // With keep 0 the first digit decides alone: 0.6 to no decimals drops the 6, rounds up and
    // becomes 1 through the carry below.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // The carry runs left through nines: "1996" kept to 3 digits goes from "199" to "200".
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            // Nines all the way need a new first digit: "996" kept to 2 digits becomes "100", and
            // the scale grows from 3 to 4, giving 1000.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    Normalize(d);
}

std::string IntegerDigits(const Decimal& d) {
    // Empty for values below one, so callers that want a leading "0" add it themselves.
    if (d.scale <= 0 || d.digits.empty()) return {};
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.scale)));
    // Puts back the trailing zeros that Normalize removed: "12" with scale 4 gives "1200".
    if (static_cast<int>(s.size()) < d.scale) s.append(static_cast<size_t>(d.scale) - s.size(), '0');
    return s;
}

std::string FractionDigits(const Decimal& d) {
    if (d.digits.empty()) return {};
    if (d.scale >= 0) return static_cast<size_t>(d.scale) < d.digits.size() ? d.digits.substr(static_cast<size_t>(d.scale)) : "";
    // A negative scale counts the zeros after the point: "5" with scale -1 gives "05".
    return std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
}

std::string Grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        // Counting from the right puts separators after the 1 and the 4 of "1234567".
        size_t right = digits.size() - 1 - i;
        if (right > 0 && right % 3 == 0) out += separator;
    }
    return out;
}

void WarnOnce(std::string_view format, std::string_view why) {
    static std::set<std::string, std::less<>> seen;
    // Each format is logged once. After 257 remembered formats new ones are no longer logged,
    // which bounds the set when formats are generated.
    if (seen.size() > 256 || !seen.emplace(format).second) return;
    Log::Warning("Number format \"" + std::string(format) + "\" " + std::string(why) + "; using the general form");
}

// Where the digits of a value come from: floats and doubles are reduced to their precision,
// integers are exact.
struct Source {
    enum class Kind { Float, Double, Integer } kind;
    double value = 0;  // float and double
    // A float fills both fields: value serves the finite and sign checks and fixed decimals,
    // single gives digits at float precision.
    float single = 0;
    bool negative = false;  // integer
    std::uint64_t magnitude = 0;

    bool IsFinite() const { return kind == Kind::Integer || std::isfinite(value); }
    bool IsNegative() const { return kind == Kind::Integer ? negative : std::signbit(value); }
    Decimal ShortestOrExact() const {
        if (kind == Kind::Integer) return FromInteger(negative, magnitude);
        return kind == Kind::Float ? Significant(single, 0) : Significant(value, 0);
    }
    Decimal WithSignificant(int n) const {
        if (kind == Kind::Integer) {
            Decimal d = FromInteger(negative, magnitude);
            // Integers are rounded on their decimal digits, halves away from zero: 125 to two
            // digits gives 130.
            RoundHalfUp(d, n);
            return d;
        }
        return kind == Kind::Float ? Significant(single, n) : Significant(value, n);
    }
    Decimal WithDecimals(int n) const {
        // An integer has no fraction to round; FixedText adds the zeros.
        if (kind == Kind::Integer) return FromInteger(negative, magnitude);
        return Fixed(value, n);
    }
    // What custom patterns start from.
    Decimal ForPattern() const {
        if (kind == Kind::Integer) return FromInteger(negative, magnitude);
        // Cutting to 7 or 15 digits hides binary noise, so 0.1 + 0.2 starts out as 0.3. It also
        // makes patterns round differently from "F": the double 2.675 is stored slightly below
        // that value, so "F2" gives 2.67, while "0.00" starts from 2.675 and gives 2.68.
        return kind == Kind::Float ? Significant(single, 7) : Significant(value, 15);
    }
};

// Expects a value that is not finite; the callers check that first.
std::string Special(const Source& s, const Culture& c) {
    if (std::isnan(s.value)) return c.NaNSymbol();
    return s.value > 0 ? c.PositiveInfinitySymbol() : c.NegativeInfinitySymbol();
}

// A value that rounded to zero loses its minus, so -0.001 with "F2" shows "0.00".
std::string Sign(const Decimal& d, const Culture& c) { return d.negative && !d.digits.empty() ? c.NegativeSign() : ""; }

std::string FixedText(const Decimal& d, int decimals, bool groups, const Culture& c) {
    std::string intPart = IntegerDigits(d);
    if (intPart.empty()) intPart = "0";
    std::string out = Sign(d, c);
    out += groups ? Grouped(intPart, c.GroupSeparator()) : intPart;
    if (decimals > 0) {
        std::string frac = FractionDigits(d);
        // Pads up to the asked width, so the integer 5 with "F2" becomes "5.00".
        frac.resize(static_cast<size_t>(decimals), '0');
        out += c.DecimalSeparator() + frac;
    }
    return out;
}

std::string ExponentText(char letter, int exponent, int minDigits) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    // The exponent's sign is plain ASCII whatever the culture, and a plus is written out.
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

std::string ScientificText(const Decimal& d, int decimals, bool padDecimals, char letter, int minExponentDigits,
                           const Culture& c, bool keepNegativeZero) {
    // With keepNegativeZero false, as the "E" format passes it, negative zero is written without a
    // minus.
    std::string sign = (d.negative && (keepNegativeZero || !d.digits.empty())) ? c.NegativeSign() : "";
    std::string digits = d.digits.empty() ? "0" : d.digits;
    std::string frac = digits.substr(1);
    if (padDecimals) frac.resize(static_cast<size_t>(decimals), '0');
    // One digit stands before the point here, but none in Decimal, hence the minus one: 12345 has
    // scale 5 and "E2" writes 1.23E+004.
    int exponent = d.digits.empty() ? 0 : d.scale - 1;
    std::string out = sign + digits.substr(0, 1);
    if (!frac.empty()) out += c.DecimalSeparator() + frac;
    return out + ExponentText(letter, exponent, minExponentDigits);
}

// The general form with at most `maxDigits` digits before switching to scientific notation.
std::string GeneralText(const Decimal& d, int maxDigits, char letter, const Culture& c) {
    // On the small side 0.0001 (scale -3) stays plain and 0.00001 (scale -4) becomes 1E-05. Zero
    // is kept out of the test and written plainly.
    if (!d.digits.empty() && (d.scale > maxDigits || d.scale < -3))
        return ScientificText(d, 0, false, letter, 2, c, true);
    std::string intPart = IntegerDigits(d);
    if (intPart.empty()) intPart = "0";
    // Unlike FixedText, this keeps the minus of a negative zero and writes "-0".
    std::string out = d.negative ? c.NegativeSign() : std::string();
    out += intPart;
    std::string frac = FractionDigits(d);
    if (!frac.empty()) out += c.DecimalSeparator() + frac;
    return out;
}

std::string General(const Source& s, const Culture& c) {
    if (!s.IsFinite()) return Special(s, c);
    Decimal d = s.ShortestOrExact();
    // The huge limit keeps integers out of scientific notation however long they are.
    if (s.kind == Source::Kind::Integer) return GeneralText(d, std::numeric_limits<int>::max(), 'E', c);
    // Doubles below 1E+17 are written out in full: 1e16 has scale 17 and stays plain, 1e17 has
    // scale 18 and becomes "1E+17".
    int roundTripDigits = s.kind == Source::Kind::Float ? 9 : 17;
    return GeneralText(d, std::max(static_cast<int>(d.digits.size()), roundTripDigits), 'E', c);
}

// ---- custom patterns --------------------------------------------------------------------------

struct Token {
    enum class Kind { Literal, Zero, Hash, Point, Comma, Percent, PerMille } kind;
    // Filled for Literal; the other kinds leave it empty.
    std::string text;
};

std::vector<std::vector<Token>> Sections(std::string_view format) {
    // Starts with one section, so index 0 exists even for a pattern without ';'.
    std::vector<std::vector<Token>> sections(1);
    auto literal = [&](std::string text) {
        auto& s = sections.back();
        // Joining neighbours also puts characters of several bytes back together, since the
        // default case hands them over one byte at a time.
        if (!s.empty() && s.back().kind == Token::Kind::Literal) s.back().text += text;
        else s.push_back({Token::Kind::Literal, std::move(text)});
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        switch (ch) {
            case '0': sections.back().push_back({Token::Kind::Zero, {}}); break;
            case '#': sections.back().push_back({Token::Kind::Hash, {}}); break;
            case '.': sections.back().push_back({Token::Kind::Point, {}}); break;
            case ',': sections.back().push_back({Token::Kind::Comma, {}}); break;
            case '%': sections.back().push_back({Token::Kind::Percent, {}}); break;
            case ';':
                // Three sections are the limit: positive, negative, zero. Further semicolons are
                // ordinary text.
                if (sections.size() < 3) sections.emplace_back();
                else literal(";");
                break;
            case '\\':
                // A backslash at the very end has nothing to escape and is dropped.
                if (i + 1 < format.size()) literal(std::string(1, format[++i]));
                break;
            case '\'':
            case '"': {
                size_t end = format.find(ch, i + 1);
                // A quote that is not closed runs to the end of the pattern.
                if (end == std::string_view::npos) end = format.size();
                // Empty quotes still add a token, so the section counts as filled: "0;''" prints
                // nothing for negative numbers, while "0;" falls back to the first section.
                literal(std::string(format.substr(i + 1, end - i - 1)));
                i = end;
                break;
            }
            default:
                // The per mille sign takes three bytes in UTF-8, so it is compared whole and the
                // other two are skipped.
                if (format.compare(i, 3, "\u2030") == 0) {
                    sections.back().push_back({Token::Kind::PerMille, {}});
                    i += 2;
                } else {
                    literal(std::string(1, ch));
                }
        }
    }
    return sections;
}

// What Measure learns about a section before a digit is written. Render needs the totals up front,
// because the first placeholder depends on how many follow it.
struct Layout {
    int intPlaceholders = 0, minIntDigits = 0, fracPlaceholders = 0, minFracDigits = 0;
    bool groups = false;
    int scaleShift = 0;  // powers of ten applied before rounding
    bool placeholders = false;
};

Layout Measure(const std::vector<Token>& tokens) {
    Layout l;
    bool afterPoint = false;
    int firstZero = -1;
    std::vector<int> commaPositions;  // integer placeholders seen before each comma
    for (auto& t : tokens) {
        switch (t.kind) {
            case Token::Kind::Zero:
            case Token::Kind::Hash:
                l.placeholders = true;
                if (afterPoint) {
                    ++l.fracPlaceholders;
                    // Ends up as the position of the last '0' after the point, so "0.0#0" forces
                    // three decimals.
                    if (t.kind == Token::Kind::Zero) l.minFracDigits = l.fracPlaceholders;
                } else {
                    // From the first '0' on, later '#' marks count as required digits too: "#0##"
                    // gives at least three.
                    if (t.kind == Token::Kind::Zero && firstZero < 0) firstZero = l.intPlaceholders;
                    ++l.intPlaceholders;
                }
                break;
            case Token::Kind::Point: afterPoint = true; break;
            case Token::Kind::Comma:
                // What a comma means depends on the placeholders after it, so it is judged once
                // the scan is over.
                if (!afterPoint) commaPositions.push_back(l.intPlaceholders);
                break;
            case Token::Kind::Percent: l.scaleShift += 2; break;
            case Token::Kind::PerMille: l.scaleShift += 3; break;
            default: break;
        }
    }
    for (int before : commaPositions) {
        // A comma ahead of the first placeholder has no effect.
        if (before == 0) continue;
        // In "#,##0" the comma has 1 of 4 placeholders before it and turns grouping on. In "0,,"
        // both commas follow the last one, so the value is divided by a million.
        if (before < l.intPlaceholders) l.groups = true;
        else l.scaleShift -= 3;  // "0," divides by a thousand
    }
    l.minIntDigits = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
    return l;
}

Decimal RoundForLayout(Decimal d, const Layout& l) {
    // Zero has to keep scale 0, so the shift is left out for it.
    if (!d.digits.empty()) d.scale += l.scaleShift;
    // The digits to keep are those before the point plus the fraction places: 1234.567 with "0.0"
    // has scale 4, keeps 5 digits and becomes 1234.6.
    RoundHalfUp(d, d.scale + l.fracPlaceholders);
    return d;
}

std::string Render(const std::vector<Token>& tokens, const Layout& l, const Decimal& d, bool withSign,
                   const Culture& c) {
    std::string intDigits = IntegerDigits(d);
    if (static_cast<int>(intDigits.size()) < l.minIntDigits)
        intDigits.insert(0, static_cast<size_t>(l.minIntDigits) - intDigits.size(), '0');
    std::string frac = FractionDigits(d);
    if (static_cast<int>(frac.size()) < l.minFracDigits) frac.resize(static_cast<size_t>(l.minFracDigits), '0');

    // The sign goes before everything, literals included: -5 with "$0" gives "-$5".
    std::string out = withSign ? Sign(d, c) : "";
    const int total = static_cast<int>(intDigits.size());
    const int extra = std::max(0, total - l.intPlaceholders);  // digits beyond the placeholders
    int next = 0;  // next integer digit to write
    auto writeDigits = [&](int count) {
        for (int i = 0; i < count && next < total; ++i, ++next) {
            out += intDigits[static_cast<size_t>(next)];
            // Grouping follows the digits left to write, not where the comma stood in the pattern.
            int right = total - 1 - next;
            if (l.groups && right > 0 && right % 3 == 0) out += c.GroupSeparator();
        }
    };
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    for (auto& t : tokens) {
        switch (t.kind) {
            case Token::Kind::Zero:
            case Token::Kind::Hash:
                if (afterPoint) {
                    // Past the last fraction digit a placeholder writes nothing; required zeros
                    // were already added to frac.
                    if (fracSeen < static_cast<int>(frac.size())) out += frac[static_cast<size_t>(fracSeen)];
                    ++fracSeen;
                } else {
                    // Right-aligned: the first placeholder also takes every digit that has no placeholder.
                    int slotDigit = intSeen - (l.intPlaceholders - total);
                    // 12345 with "##-##" has one extra digit: the first slot writes "12", the
                    // second "3", and the result is "123-45". For 5 with "###" the first two slots
                    // have a negative slotDigit and stay silent.
                    if (intSeen == 0) writeDigits(extra + (slotDigit >= 0 ? 1 : 0));
                    else if (slotDigit >= 0) writeDigits(1);
                    ++intSeen;
                }
                break;
            case Token::Kind::Point:
                if (!afterPoint) {
                    // A pattern such as ".00" has no slot for the integer part, so it is written
                    // here: 12.5 gives "12.50".
                    if (l.intPlaceholders == 0 && l.placeholders) writeDigits(total);
                    // Without fraction digits the point is left out, so 3 with "0.#" gives "3".
                    if (!frac.empty()) out += c.DecimalSeparator();
                    afterPoint = true;
                }
                break;
            case Token::Kind::Percent: out += c.PercentSymbol(); break;
            case Token::Kind::PerMille: out += "\u2030"; break;
            case Token::Kind::Comma: break;
            case Token::Kind::Literal: out += t.text; break;
        }
    }
    return out;
}

std::string Custom(const Source& s, std::string_view format, const Culture& c) {
    if (!s.IsFinite()) return Special(s, c);
    auto sections = Sections(format);
    Decimal value = s.ForPattern();
    size_t index = 0;
    bool withSign = true;
    // The negative section brings its own marking, so the minus is dropped: -5 with "0;(0)" gives
    // "(5)". An empty section leaves the first one in use, with its sign.
    if (value.negative && !value.digits.empty() && sections.size() >= 2 && !sections[1].empty()) {
        index = 1;
        withSign = false;
    }
    Layout layout = Measure(sections[index]);
    Decimal rounded = RoundForLayout(value, layout);
    // Tested after rounding, so small values count as zero as well: 0.004 with "0.00;-0.00;none"
    // gives "none".
    if (rounded.digits.empty() && sections.size() == 3 && !sections[2].empty()) {
        Layout zero = Measure(sections[2]);
        return Render(sections[2], zero, Decimal{}, false, c);
    }
    return Render(sections[index], layout, rounded, withSign, c);
}

// ---- standard formats -------------------------------------------------------------------------

bool Standard(std::string_view format, char& letter, int& precision, bool& hasPrecision) {
    // At most two digits may follow the letter, which limits the precision to 99. "F100" is
    // therefore read as a custom pattern.
    if (format.empty() || format.size() > 3) return false;
    char ch = format[0];
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
    precision = 0;
    for (size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return false;
        precision = precision * 10 + (format[i] - '0');
    }
    letter = ch;
    hasPrecision = format.size() > 1;
    return true;
}

std::string FormatSource(const Source& s, std::string_view format, const Culture& c) {
    if (format.empty()) return General(s, c);
    char letter = 0;
    int precision = 0;
    bool hasPrecision = false;
    if (!Standard(format, letter, precision, hasPrecision)) return Custom(s, format, c);
    // Clearing this bit upper-cases an ASCII letter, which Standard has already made sure of.
    char upper = static_cast<char>(letter & ~0x20);
    // "D" is let through, so that NaN or an infinity still gets the warning below before General
    // writes its symbol.
    if (upper != 'D' && !s.IsFinite()) return Special(s, c);
    switch (upper) {
        case 'F':
        case 'N': {
            int decimals = hasPrecision ? precision : 2;
            return FixedText(s.WithDecimals(decimals), decimals, upper == 'N', c);
        }
        case 'E': {
            int decimals = hasPrecision ? precision : 6;
            // One digit stands before the point, so one more than the decimals is asked for. The
            // case of the format letter carries over to the exponent mark.
            return ScientificText(s.WithSignificant(decimals + 1), decimals, true, upper == letter ? 'E' : 'e', 3, c,
                                  false);
        }
        case 'G':
            // "G0" means the same as "G". With a precision, that number is also the limit for
            // plain notation: 12345 with "G2" becomes 1.2E+04.
            if (hasPrecision && precision > 0) {
                Decimal d = s.WithSignificant(precision);
                return GeneralText(d, precision, upper == letter ? 'E' : 'e', c);
            }
            return General(s, c);
        case 'R': return General(s, c);
        case 'D':
            if (s.kind == Source::Kind::Integer) {
                std::string digits = std::to_string(s.magnitude);
                // The precision pads the digits without counting the sign: -7 with "D3" gives
                // "-007".
                if (static_cast<int>(digits.size()) < precision)
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                return (s.negative ? c.NegativeSign() : "") + digits;
            }
            WarnOnce(format, "is for integers only");
            return General(s, c);
        default: WarnOnce(format, "is not supported"); return General(s, c);
    }
}

// ---- parsing ----------------------------------------------------------------------------------

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct Parsed {
    Decimal number;
    // Kept outside the scale, in 64 bits, so that a huge exponent in the text cannot overflow an
    // int.
    std::int64_t exponent = 0;  // added to number.scale
    bool special = false;       // NaN or an infinity, in `specialValue`
    double specialValue = 0;
};

// Reads the text once from left to right: signs and currency, digits, exponent, then what may
// trail. It keeps a view and a reference, so text and culture must outlive it, and it serves one
// Run, since pos_ is not reset.
class Reader {
public:
    Reader(std::string_view text, const Culture& c, NumberStyles styles) : s_(text), c_(c), styles_(styles) {}

    bool Run(Parsed& out) {
        if (HasStyle(styles_, NumberStyles::AllowLeadingWhite)) SkipWhite();
        // One sign flag covers a leading sign, parentheses and a trailing sign, so a second
        // marking such as "-(5)" or "-5-" fails.
        bool sign = false, parens = false, currency = false, negative = false;
        // Looping lets sign and currency come in either order: "-$5" and "$-5" both pass when the
        // styles and the culture allow them.
        for (;;) {
            if (HasStyle(styles_, NumberStyles::AllowLeadingSign) && !sign && MatchSign(negative)) {
                sign = true;
            } else if (HasStyle(styles_, NumberStyles::AllowParentheses) && !sign && Match("(")) {
                sign = parens = negative = true;
            } else if (HasStyle(styles_, NumberStyles::AllowCurrencySymbol) && !currency && Match(c_.CurrencySymbol())) {
                currency = true;
            } else if (HasStyle(styles_, NumberStyles::AllowLeadingWhite) && currency && pos_ < s_.size() &&
                       IsWhite(s_[pos_])) {
                SkipWhite();
            } else {
                break;
            }
        }
        if (!Digits(out.number)) return Special(out, negative);
        out.number.negative = negative;
        if (HasStyle(styles_, NumberStyles::AllowExponent)) Exponent(out.exponent);
        for (;;) {
            if (HasStyle(styles_, NumberStyles::AllowTrailingWhite) && pos_ < s_.size() && IsWhite(s_[pos_])) {
                SkipWhite();
            } else if (HasStyle(styles_, NumberStyles::AllowTrailingSign) && !sign && MatchSign(negative)) {
                sign = true;
                // The sign was already stored after the digits, so a trailing one has to store it
                // again.
                out.number.negative = negative;
            } else if (parens && Match(")")) {
                parens = false;
            } else if (HasStyle(styles_, NumberStyles::AllowCurrencySymbol) && !currency && Match(c_.CurrencySymbol())) {
                currency = true;
            } else {
                break;
            }
        }
        // An open parenthesis or leftover text, as in "12abc", makes the whole parse fail.
        return !parens && pos_ == s_.size();
    }

private:
    void SkipWhite() {
        while (pos_ < s_.size() && IsWhite(s_[pos_])) ++pos_;
    }
    bool Match(std::string_view what) {
        // An empty string is refused because it would match anywhere without moving on.
        if (what.empty() || s_.compare(pos_, what.size(), what) != 0) return false;
        pos_ += what.size();
        return true;
    }
    // Cultures that group with a no-break space also accept a plain space, which is what people type.
    bool MatchGroup() {
        const std::string& g = c_.GroupSeparator();
        if (Match(g)) return true;
        if ((g == "\u00A0" || g == "\u202F") && pos_ < s_.size() && s_[pos_] == ' ') {
            ++pos_;
            return true;
        }
        return false;
    }
    bool MatchSign(bool& negative) {
        // The Unicode minus is accepted in every culture, beside the culture's own sign.
        if (Match(c_.NegativeSign()) || Match("\u2212")) {
            negative = true;
            return true;
        }
        if (Match(c_.PositiveSign())) {
            negative = false;
            return true;
        }
        return false;
    }
    bool Digits(Decimal& d) {
        // Beyond this many digits only whether any of the rest is non-zero matters for rounding.
        constexpr size_t kMaxDigits = 800;
        bool any = false, point = false, dropped = false;
        for (;;) {
            if (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                char ch = s_[pos_++];
                any = true;
                // Leading zeros are not stored; those after the point lower the scale, so "0.05"
                // ends as "5" with scale -1.
                if (d.digits.empty() && ch == '0') {
                    if (point) --d.scale;
                    continue;
                }
                if (d.digits.size() < kMaxDigits) d.digits += ch;
                else if (ch != '0') dropped = true;
                // Digits before the point raise the scale even when they are past the limit and
                // not stored, so the magnitude stays right.
                if (!point) ++d.scale;
            } else if (HasStyle(styles_, NumberStyles::AllowDecimalPoint) && !point && Match(c_.DecimalSeparator())) {
                point = true;
            } else if (HasStyle(styles_, NumberStyles::AllowThousands) && any && !point && MatchGroup()) {
                continue;
            } else {
                break;
            }
        }
        // A final '1' stands for the dropped digits, so a value just above a halfway point is not
        // rounded as an exact tie.
        if (dropped) d.digits += '1';
        if (d.digits.empty()) d.scale = 0;
        else d.digits.erase(d.digits.find_last_not_of('0') + 1);
        // Reports digits seen, not stored: "0" is a number although its digits are empty.
        return any;
    }
    void Exponent(std::int64_t& exponent) {
        size_t start = pos_;
        if (pos_ >= s_.size() || (s_[pos_] != 'e' && s_[pos_] != 'E')) return;
        ++pos_;
        bool negative = false;
        MatchSign(negative);
        if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') {
            pos_ = start;  // "1e" is not an exponent; the 'e' is left to fail the parse
            return;
        }
        std::int64_t value = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            // The clamp keeps the sum far inside 64 bits however many digits follow; such an
            // exponent is out of range for the callers anyway.
            value = std::min<std::int64_t>(value * 10 + (s_[pos_++] - '0'), 1'000'000'000);
        }
        exponent = negative ? -value : value;
    }
    // "NaN", "Infinity" and "∞", in any letter case, with an optional sign.
    bool Special(Parsed& out, bool negative) {
        std::string_view rest = s_.substr(pos_);
        if (HasStyle(styles_, NumberStyles::AllowTrailingWhite))
            while (!rest.empty() && IsWhite(rest.back())) rest.remove_suffix(1);
        // Only the text is lower-cased, so the words compared with it have to be lower case
        // already.
        auto equals = [&](std::string_view word) {
            if (rest.size() != word.size()) return false;
            for (size_t i = 0; i < word.size(); ++i) {
                char a = rest[i];
                if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
                if (a != word[i]) return false;
            }
            return true;
        };
        if (equals("nan")) out.specialValue = std::numeric_limits<double>::quiet_NaN();
        else if (equals("infinity") || equals("\u221E"))
            out.specialValue = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        else return false;
        out.special = true;
        return true;
    }

    std::string_view s_;
    const Culture& c_;
    NumberStyles styles_;
    size_t pos_ = 0;
};

template <class T>
bool ParseFloating(std::string_view text, const Culture& culture, NumberStyles styles, T& out) {
    Parsed p;
    if (!Reader(text, culture, styles).Run(p)) return false;
    if (p.special) {
        out = static_cast<T>(p.specialValue);
        return true;
    }
    const Decimal& d = p.number;
    // Applied by multiplication at the end, so "-0" reads back as negative zero.
    const T sign = d.negative ? T(-1) : T(1);
    if (d.digits.empty()) {
        out = sign * T(0);
        return true;
    }
    std::int64_t scale = d.scale + p.exponent;
    // The first digit is not zero, so these scales lie far beyond the range of a double, about
    // 1.8e308 down to 4.9e-324, and need no conversion.
    if (scale > 400) {
        out = sign * std::numeric_limits<T>::infinity();
        return true;
    }
    if (scale < -400) {
        out = sign * T(0);
        return true;
    }
    // "1.25" has digits "125" and scale 1, and is handed over as "0.125e1", with a plain point
    // whatever the culture.
    std::string s = "0." + d.digits + "e" + std::to_string(scale);
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars reports too large and too small alike, and the scale tells them apart: "1e39"
    // read as a float has scale 40 and becomes infinity.
    if (r.ec == std::errc::result_out_of_range) value = scale > 0 ? std::numeric_limits<T>::infinity() : T(0);
    else if (r.ec != std::errc()) return false;
    out = sign * value;
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, const Culture& culture, NumberStyles styles, T& out) {
    Parsed p;
    if (!Reader(text, culture, styles).Run(p) || p.special) return false;
    const Decimal& d = p.number;
    if (d.digits.empty()) {
        out = 0;
        return true;
    }
    std::int64_t scale = d.scale + p.exponent;
    // Fewer places than digits means a fraction remains: "1.5" has two digits and scale 1. "1.5e1"
    // has scale 2 and reads as 15, and "2.0" passes since its zero was dropped. A 64-bit magnitude
    // has at most 20 digits.
    if (scale < static_cast<std::int64_t>(d.digits.size()) || scale > 20) return false;  // a fraction, or too big
    std::uint64_t magnitude = 0;
    for (std::int64_t i = 0; i < scale; ++i) {
        unsigned digit = i < static_cast<std::int64_t>(d.digits.size()) ? unsigned(d.digits[size_t(i)] - '0') : 0u;
        // Checked before multiplying, because unsigned overflow would wrap silently.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further: for int the limit is 2147483648, against 2147483647.
    const std::uint64_t limit = d.negative ? std::uint64_t(U(std::numeric_limits<T>::max())) + 1
                                           : std::uint64_t(std::numeric_limits<T>::max());
    if (magnitude > limit) return false;
    // Negated as unsigned, since the smallest value has no positive counterpart in T and a signed
    // negation would overflow.
    out = d.negative ? static_cast<T>(0 - static_cast<U>(magnitude)) : static_cast<T>(magnitude);
    return true;
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format, const Culture& culture) {
    Source s{Source::Kind::Double};
    s.value = value;
    return FormatSource(s, format, culture);
}

std::string NumberFormat::Format(float value, std::string_view format, const Culture& culture) {
    Source s{Source::Kind::Float};
    s.value = value;
    s.single = value;
    return FormatSource(s, format, culture);
}

std::string NumberFormat::FormatInteger(bool negative, std::uint64_t magnitude, std::string_view format,
                                        const Culture& culture) {
    Source s{Source::Kind::Integer};
    // Zero drops the flag, otherwise the general form would write "-0".
    s.negative = negative && magnitude != 0;
    s.magnitude = magnitude;
    return FormatSource(s, format, culture);
}

std::string NumberFormat::General(float value, const Culture& culture) { return Format(value, "", culture); }
std::string NumberFormat::General(double value, const Culture& culture) { return Format(value, "", culture); }

// As with the other parse functions here, out is written on success only, so a caller's default
// survives a failed parse.
bool NumberFormat::TryParseFloat(std::string_view text, const Culture& culture, float& out, NumberStyles styles) {
    return ParseFloating(text, culture, styles, out);
}
bool NumberFormat::TryParseDouble(std::string_view text, const Culture& culture, double& out, NumberStyles styles) {
    return ParseFloating(text, culture, styles, out);
}
bool NumberFormat::TryParseInt(std::string_view text, const Culture& culture, int& out, NumberStyles styles) {
    return ParseInteger(text, culture, styles, out);
}
bool NumberFormat::TryParseInt64(std::string_view text, const Culture& culture, std::int64_t& out,
                                 NumberStyles styles) {
    return ParseInteger(text, culture, styles, out);
}

}  // namespace engine
