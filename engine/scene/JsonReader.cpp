#include "engine/scene/JsonReader.h"

#include <charconv>
#include <cstdint>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Deeper documents go to the general parser, which keeps its own stack instead of recursing.
constexpr int kMaxDepth = 512;

// A recursive reader over the whole text. Every function returns false at the first thing it
// does not read exactly as the general parser would; the caller then hands the text over.
class Reader {
public:
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool Document(json& out) {
        // The general parser skips a byte order mark; leave such text to it.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool Value(json& out, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = nullptr;
                return true;
            default: return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = json::object();
        auto& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            json value;
            if (!Value(value, depth)) return false;
            // A repeated key keeps its last value, as with the general parser.
            members.insert_or_assign(std::move(key), std::move(value));
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = json::array();
        auto& items = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void Digits() {
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?  Whole numbers are kept as signed (negative)
    // or unsigned (otherwise) integers and the rest as doubles, the general parser's kinds; a
    // whole number too large for 64 bits, or a double out of range, is left to it.
    bool Number(json& out) {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '0') ++p_;
        else if (*p_ >= '1' && *p_ <= '9') Digits();
        else return false;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            Digits();
            whole = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            Digits();
            whole = false;
        }
        if (whole && negative) {
            json::number_integer_t v = 0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || ptr != p_) return false;
            out = v;
            return true;
        }
        if (whole) {
            json::number_unsigned_t v = 0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || ptr != p_) return false;
            out = v;
            return true;
        }
        json::number_float_t v = 0;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec != std::errc() || ptr != p_) return false;
        out = v;
        return true;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u"; -1 when they are not there.
    int CodeUnit() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            int d = HexDigit(p_[i]);
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        p_ += 4;
        return v;
    }

    // A well-formed UTF-8 sequence starting at p_ (the general parser checks every one);
    // returns its length, or 0.
    size_t Utf8Sequence() const {
        auto at = [&](size_t i) { return static_cast<unsigned char>(p_[i]); };
        auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        size_t left = static_cast<size_t>(end_ - p_);
        unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF)) return left >= 2 && in(at(1), 0x80, 0xBF) ? 2 : 0;
        if (c == 0xE0) return left >= 3 && in(at(1), 0xA0, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
            return left >= 3 && in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (c == 0xED) return left >= 3 && in(at(1), 0x80, 0x9F) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0)
            return left >= 4 && in(at(1), 0x90, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        if (in(c, 0xF1, 0xF3))
            return left >= 4 && in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        if (c == 0xF4)
            return left >= 4 && in(at(1), 0x80, 0x8F) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    bool String(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                auto c = static_cast<unsigned char>(*p_);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++p_;
            }
            out.append(run, p_);
            if (p_ == end_) return false;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;  // control characters must be escaped
            if (c >= 0x80) {
                size_t n = Utf8Sequence();
                if (n == 0) return false;
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash.
            ++p_;
            if (p_ == end_) return false;
            char e = *p_++;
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
                    int unit = CodeUnit();
                    if (unit < 0) return false;
                    std::uint32_t code = static_cast<std::uint32_t>(unit);
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a lone second half
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        int low = CodeUnit();
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                        code = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                               (static_cast<std::uint32_t>(low) - 0xDC00);
                    }
                    Utf8::Append(out, static_cast<char32_t>(code));
                    break;
                }
                default: return false;
            }
        }
    }

    const char* p_;
    const char* end_;
};

}  // namespace

bool JsonReader::TryParse(std::string_view text, nlohmann::json& out) {
    Reader reader(text.data(), text.data() + text.size());
    return reader.Document(out);
}

nlohmann::json JsonReader::Parse(const std::string& text) {
    nlohmann::json doc;
    if (TryParse(text, doc)) return doc;
    return nlohmann::json::parse(text);
}

}  // namespace engine
