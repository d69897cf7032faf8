/*
 * Parses JSON text in one forward pass, straight into the caller's variables, without building a
 * tree. The caller steers: it opens an object or array, then alternates NextKey or NextElement
 * with reading or skipping one value. These calls share a cursor, the nesting depth and a
 * first-item flag for the current level, so a value left unread makes the next step fail. After a
 * failure the value reads return false, so a loop that ends must be followed by a look at Failed()
 * to tell an error from a normal end.
 */
#include "game/core/save/SaveReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// SkipValue recurses once per level and depth_ indexes firstAtLevel_, so this limit bounds both.
// Raising it means checking the size of that array too.
constexpr int kMaxDepth = 64;

// The bytes that end a plain run inside a text: its closing quote, an escape, a control character.
struct StopTable {
    bool stops[256] = {};
    // Bytes from 0x80 up stay false, so multi-byte UTF-8 characters are copied as part of a plain
    // run.
    constexpr StopTable() {
        for (int c = 0; c < 0x20; ++c) stops[c] = true;
        stops[static_cast<unsigned char>('"')] = true;
        stops[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StopTable kStopTable;
constexpr const bool* kStopsText = kStopTable.stops;

// Only finds where a number ends, not whether it is well formed: "1-2" passes here and is refused
// when the parse stops before its end.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Splits the code point into six-bit groups behind a lead byte: U+00E9 gives 0xC3 0xA9. ReadString
// has already joined or refused surrogates, so none arrive here.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

bool SaveReader::FailExpected(char c) { return Fail(std::string("expected '") + c + "'"); }

// Later failures do not replace the first reason, which is the one nearest the cause. The constant
// false lets callers fail and return in one statement.
bool SaveReader::Fail(std::string_view why) {
    if (error_.empty()) error_ = std::string(why) + " at byte " + std::to_string(pos_);
    return false;
}

// Judges by the first byte and consumes nothing but white space, so 't' or 'n' is a guess that the
// actual read still has to confirm.
SaveReader::Kind SaveReader::Peek() {
    if (Failed()) return Kind::Invalid;
    SkipSpace();
    if (pos_ >= text_.size()) return Kind::End;
    char c = text_[pos_];
    switch (c) {
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't':
        case 'f': return Kind::Bool;
        case 'n': return Kind::Null;
        default: return (c == '-' || (c >= '0' && c <= '9')) ? Kind::Number : Kind::Invalid;
    }
}

bool SaveReader::AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
}

bool SaveReader::BeginObject() {
    if (Failed() || !Expect('{')) return false;
    if (depth_ >= kMaxDepth) return Fail("nested too deeply");
    // Marks the new level as having no items yet, so its first name is not expected to follow a
    // comma.
    firstAtLevel_[++depth_] = true;
    return true;
}

// False means either the closing brace, which is consumed here, or an error. On true the cursor
// stands after the colon, and the value must be read or skipped before the next call.
bool SaveReader::NextKey(std::string& key) {
    if (Failed()) return false;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!firstAtLevel_[depth_] && !Expect(',')) return false;
    firstAtLevel_[depth_] = false;
    // Also catches a trailing comma: in {"a":1,} the comma is taken, then '}' is found where a
    // name must start.
    if (Peek() != Kind::String) return Fail("expected a name");
    if (!ReadString(key)) return false;
    return Expect(':');
}

bool SaveReader::BeginArray() {
    if (Failed() || !Expect('[')) return false;
    if (depth_ >= kMaxDepth) return Fail("nested too deeply");
    firstAtLevel_[++depth_] = true;
    return true;
}

// Leaves the element itself unread. As in NextKey, false is the end of the list or an error.
bool SaveReader::NextElement() {
    if (Failed()) return false;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!firstAtLevel_[depth_] && !Expect(',')) return false;
    firstAtLevel_[depth_] = false;
    SkipSpace();
    if (pos_ >= text_.size()) return Fail("unexpected end");
    // An empty list returned above, so a bracket at this point can only follow a comma.
    if (text_[pos_] == ']') return Fail("a comma before ']'");
    return true;
}

// Alternates between copying a plain run in one append and handling the byte that ended it. out is
// cleared once the opening quote is found, so a later failure leaves partial text in it.
bool SaveReader::ReadString(std::string& out) {
    if (Failed() || !Expect('"')) return false;
    out.clear();
    while (true) {
        std::size_t run = pos_;
        const char* data = text_.data();
        const std::size_t size = text_.size();
        while (run < size && !kStopsText[static_cast<unsigned char>(data[run])]) ++run;
        out.append(text_.substr(pos_, run - pos_));
        pos_ = run;
        if (pos_ >= text_.size()) return Fail("unterminated text");
        char c = text_[pos_++];
        if (c == '"') return true;
        // The run stops only at a quote, a backslash or a control character, so what is left here
        // is a control character.
        if (c != '\\') return Fail("control character in a text");
        if (pos_ >= text_.size()) return Fail("unterminated text");
        char e = text_[pos_++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto hex4 = [&](std::uint32_t& v) {
                    if (pos_ + 4 > text_.size()) return false;
                    auto res = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, v, 16);
                    // from_chars may stop early, as on "12G4", so all four digits must have been
                    // used.
                    if (res.ec != std::errc() || res.ptr != text_.data() + pos_ + 4) return false;
                    pos_ += 4;
                    return true;
                };
                std::uint32_t cp = 0;
                if (!hex4(cp)) return Fail("bad \\u escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') return Fail("lone surrogate");
                    pos_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate");
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Fail("lone surrogate");
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                return Fail("bad escape");
        }
    }
}

// real is set for both kinds, integer only when isInteger is true. The cursor moves past the
// number only on success, so an error reports the byte where the number starts.
bool SaveReader::ReadNumber(bool& isInteger, std::int64_t& integer, float& real) {
    if (Failed()) return false;
    SkipSpace();
    std::size_t end = pos_;
    bool plainDigits = true;  // an optional '-' and digits only: the common case, read here directly
    while (end < text_.size() && IsNumberChar(text_[end])) {
        char c = text_[end];
        if (!(c >= '0' && c <= '9') && !(c == '-' && end == pos_)) plainDigits = false;
        ++end;
    }
    std::string_view num = text_.substr(pos_, end - pos_);
    if (num.empty()) return Fail("expected a number");
    const char* first = num.data();
    const char* last = num.data() + num.size();
    if (plainDigits) {
        const bool negative = *first == '-';
        // For a lone "-" d equals last, so it misses the quick path and fails as a bad integer
        // below.
        const char* d = first + (negative ? 1 : 0);
        // Up to 18 digits cannot overflow 64 bits; longer ones take the checked path below.
        if (d < last && last - d <= 18) {
            std::int64_t v = 0;
            for (; d < last; ++d) v = v * 10 + (*d - '0');
            isInteger = true;
            integer = negative ? -v : v;
            real = static_cast<float>(integer);
            pos_ = end;
            return true;
        }
    }
    // The spelling decides, not the value: "3.0" and "1e5" count as reals, so ReadInt refuses
    // them.
    isInteger = num.find_first_of(".eE") == std::string_view::npos;
    if (isInteger) {
        auto res = std::from_chars(first, last, integer);
        if (res.ec != std::errc() || res.ptr != last) return Fail("bad integer");
        real = static_cast<float>(integer);
    } else {
        // from_chars would take ".5" or "-.5", but JSON requires a digit before the point.
        if (*first == '.' || (*first == '-' && num.size() > 1 && num[1] == '.')) return Fail("bad number");
        auto res = std::from_chars(first, last, real);
        if (res.ptr != last || (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)) return Fail("bad number");
        // from_chars reports overflow and underflow with the same code, so a double tells them
        // apart: 1e-50 fits one and narrows to 0, while 1e39 is above the float maximum and fails.
        if (res.ec == std::errc::result_out_of_range) {
            // Tiny values (a position a hair off zero) are still numbers; only overflow is refused.
            double d = 0;
            auto wide = std::from_chars(first, last, d);
            if (wide.ec != std::errc() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return Fail("number out of range");
            real = static_cast<float>(d);
        }
    }
    pos_ = end;
    return true;
}

bool SaveReader::ReadInt(int& out) {
    bool isInteger = false;
    std::int64_t i = 0;
    float f = 0;
    if (!ReadNumber(isInteger, i, f)) return false;
    if (!isInteger) return Fail("expected an integer");
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return Fail("integer out of range");
    out = static_cast<int>(i);
    return true;
}

bool SaveReader::ReadFloat(float& out) {
    bool isInteger = false;
    std::int64_t i = 0;
    float f = 0;
    if (!ReadNumber(isInteger, i, f)) return false;
    // Whole numbers are accepted too, since ReadNumber fills the float for them as well.
    out = f;
    return true;
}

bool SaveReader::ReadBool(bool& out) {
    if (Failed()) return false;
    SkipSpace();
    // substr is cut at the end of the text, so a truncated "tru" simply compares unequal.
    if (text_.substr(pos_, 4) == "true") {
        out = true;
        pos_ += 4;
        return true;
    }
    if (text_.substr(pos_, 5) == "false") {
        out = false;
        pos_ += 5;
        return true;
    }
    return Fail("expected true or false");
}

bool SaveReader::ReadVec3(glm::vec3& out) {
    glm::vec3 v{0.f};
    if (!BeginArray()) return false;
    for (int i = 0; i < 3; ++i)
        if (!NextElement() || !ReadFloat(v[i])) return Failed() ? false : Fail("expected three numbers");
    // This call also consumes the closing bracket, so it is needed even when exactly three numbers
    // were read.
    if (NextElement()) return Fail("expected three numbers");
    if (Failed()) return false;
    out = v;
    return true;
}

// Skipping parses the value in full, nested ones by recursion, so malformed content fails even
// under a name nobody uses.
bool SaveReader::SkipValue() {
    std::string scratch;
    switch (Peek()) {
        case Kind::Object:
            if (!BeginObject()) return false;
            while (NextKey(scratch))
                if (!SkipValue()) return false;
            return !Failed();
        case Kind::Array:
            if (!BeginArray()) return false;
            while (NextElement())
                if (!SkipValue()) return false;
            return !Failed();
        case Kind::String:
            return ReadString(scratch);
        case Kind::Number: {
            bool isInteger;
            std::int64_t i;
            float f;
            return ReadNumber(isInteger, i, f);
        }
        case Kind::Bool: {
            bool b;
            return ReadBool(b);
        }
        case Kind::Null:
            // Peek has seen only the 'n', so the whole word is checked here.
            if (text_.substr(pos_, 4) != "null") return Fail("bad literal");
            pos_ += 4;
            return true;
        // Reached at the end of the text, on a byte that starts no value, or after an earlier
        // failure, whose reason Fail keeps.
        default:
            return Fail("expected a value");
    }
}
