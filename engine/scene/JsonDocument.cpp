/*
 * Reads JSON text into a tree of values kept in memory the document owns, and converts such a tree
 * to and from a binary cooked form. Text goes first to QuickReader, which gives up at the first
 * thing it does not handle; Read and ReadBorrowed then wipe the partial result and run the
 * nlohmann SAX parser through GeneralReader, while TryRead returns null. Both readers drive the
 * same Builder, which needs a Key before each member's value and an End for each Begin. Keys
 * without escapes stay views into the text, so a borrowed text must outlive the document. Cook
 * writes containers breadth-first, and ReadCooked depends on that order to find each container's
 * children, because no positions are stored.
 */
#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/ui/Utf8.h"

namespace engine {

// Values arrive in reading order; a list's items and an object's members wait on one stack
// until their container closes, then move to the arena side by side.
class JsonDocument::Builder {
public:
    explicit Builder(JsonDocument& doc) : doc_(doc) {}

    // The container's own key is saved in the frame because the keys of its members will overwrite
    // key_ before it closes.
    void BeginObject() { frames_.push_back({stack_.size(), key_}); }
    void BeginArray() { frames_.push_back({stack_.size(), key_}); }
    // The key of the next value; `key` must outlive the document (its text or arena).
    void Key(std::string_view key) { key_ = key; }
    // With no container open, the value is the root; otherwise it waits on the stack under the
    // current key. The End methods therefore pop their frame before they call this, or the
    // outermost container would be pushed onto the stack and root_ would never be set.
    void Value(JsonValue v) {
        if (frames_.empty()) doc_.root_ = v;
        else stack_.push_back({key_, v});
    }
    // Sorts the members where they lie on the stack, copies the survivors to the arena and hands
    // the finished object to its parent as a single value. Its key is restored first, so that
    // Value files it under the name it had when it was opened.
    void EndObject() {
        Frame f = frames_.back();
        frames_.pop_back();
        JsonMember* first = stack_.data() + f.start;
        size_t count = Order(first, stack_.size() - f.start);
        auto* members = static_cast<JsonMember*>(doc_.Allocate(count * sizeof(JsonMember)));
        std::uninitialized_copy_n(first, count, members);
        // Drops the members, repeated ones included, down to where the container began. This must
        // follow the copy, since `first` points into the stack.
        stack_.resize(f.start);
        key_ = f.key;
        Value(JsonValue::MakeObject(members, count));
    }
    // Like EndObject, but the items keep their reading order and the key stored beside each one on
    // the stack is dropped.
    void EndArray() {
        Frame f = frames_.back();
        frames_.pop_back();
        size_t count = stack_.size() - f.start;
        CheckCount(count);
        auto* items = static_cast<JsonValue*>(doc_.Allocate(count * sizeof(JsonValue)));
        for (size_t i = 0; i < count; ++i) new (items + i) JsonValue(stack_[f.start + i].value);
        stack_.resize(f.start);
        key_ = f.key;
        Value(JsonValue::MakeArray(items, count));
    }
    // A copy of `text` in the arena, for texts not found as they are in the document's text.
    std::string_view Keep(std::string_view text) {
        // Sizes are held to what 32 bits can count, for texts here as for items and members; a
        // larger one throws instead of being cut short.
        CheckCount(text.size());
        if (text.empty()) return {};
        auto* into = static_cast<char*>(doc_.Allocate(text.size()));
        std::memcpy(into, text.data(), text.size());
        return {into, text.size()};
    }

private:
    struct Frame {
        // The height of stack_ when the container opened; everything from here up belongs to it
        // once its inner containers have closed.
        size_t start;
        std::string_view key;  // the container's own key in its parent
    };

    static void CheckCount(size_t count) {
        if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON value too large");
    }

    // Sorts members by key, keeping the last value of a repeated key; returns how many remain.
    static size_t Order(JsonMember* m, size_t count) {
        // The sort must be stable: equal keys stay in reading order, so the last of a run is the
        // one read last. For {"b":1,"a":2,"b":3} the order becomes a:2, b:1, b:3, the first b is
        // skipped, and a:2, b:3 remain with a count of 2.
        auto less = [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; };
        if (count > 16) {
            std::stable_sort(m, m + count, less);
        } else {
            // Insertion sort for small objects, which needs no extra memory. The strict comparison
            // below stops at an equal key, which keeps this branch as stable as the other.
            for (size_t i = 1; i < count; ++i) {
                JsonMember x = m[i];
                size_t j = i;
                for (; j > 0 && x.key < m[j - 1].key; --j) m[j] = m[j - 1];
                m[j] = x;
            }
        }
        // Closes the gaps in place. `kept` never passes `i`, so a write cannot land on a member
        // that has yet to be compared.
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (i + 1 < count && m[i + 1].key == m[i].key) continue;  // a later value wins
            m[kept++] = m[i];
        }
        CheckCount(kept);
        return kept;
    }

    JsonDocument& doc_;
    // Finished values of all open containers, the innermost container's on top; frames_ marks
    // where each one starts.
    std::vector<JsonMember> stack_;
    std::vector<Frame> frames_;
    std::string_view key_;
};

namespace {

// Deeper documents go to the general parser, which keeps its own stack instead of recursing.
constexpr int kMaxDepth = 512;

// A recursive reader over the whole text. Every function returns false at the first thing it
// does not read exactly as the general parser would; the caller then hands the text over.
class QuickReader {
public:
    QuickReader(std::string_view text, JsonDocument::Builder& out)
        : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    // True when one value fills the text apart from white space around it. On false the builder
    // may still have open frames and the document may hold half of a tree, so the caller has to
    // discard both.
    bool Document() {
        // The general parser skips a byte order mark; leave such text to it.
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        if (!Value(0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // Authored files are indented: runs of spaces are skipped eight bytes at a time.
    void SkipSpace() {
        constexpr std::uint64_t spaces = 0x2020202020202020ull;
        for (;;) {
            if (end_ - p_ >= 8) {
                std::uint64_t x;
                std::memcpy(&x, p_, 8);
                // Spaces become zero bytes, so the first non-zero byte is the first that is not a
                // space. Four spaces and a quote leave bytes 0 to 3 zero and byte 4 as 0x22 ^ 0x20
                // = 0x02, and the pointer moves by 4.
                x ^= spaces;
                if (x == 0) {
                    p_ += 8;
                    continue;
                }
                p_ += LowestByte(x);
            } else {
                while (p_ != end_ && *p_ == ' ') ++p_;
            }
            // Line ends and tabs are taken one at a time; going round again lets the indentation
            // after a line end use the eight-byte step.
            if (p_ != end_ && (*p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
                ++p_;
                continue;
            }
            return;
        }
    }

    // The place of the lowest non-zero byte of a non-zero word read from the text.
    static size_t LowestByte(std::uint64_t x) {
        // On a little-endian machine the first text byte is the lowest of the word, so trailing
        // zero bits divided by 8 give its index: 33 zero bits mean byte 4. A big-endian word holds
        // it at the top, hence the count from the other end.
        if constexpr (std::endian::native == std::endian::little) return static_cast<size_t>(std::countr_zero(x)) / 8;
        else return static_cast<size_t>(std::countl_zero(x)) / 8;
    }

    // Marks the bytes of eight that end a plain run of text: a quote, a backslash, a control
    // character or a byte of a longer UTF-8 sequence. The lowest marked byte is exact (the marks
    // above it may not be).
    static std::uint64_t Special(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        // Subtracting 1 from a zero byte borrows and sets its top bit, while ~x excludes bytes
        // whose top bit was already set. The borrow also reaches the next byte: in a quote
        // followed by '#', the '#' becomes 0x01 after the XOR, then 0xFF, and is marked wrongly.
        // That is why the lowest mark alone can be relied on.
        auto zeroByte = [&](std::uint64_t x) { return (x - ones) & ~x & highs; };
        // For a line feed, 0x0A - 0x20 gives 0xEA, whose top bit is set, so it is marked; 'A'
        // gives 0x41 - 0x20 = 0x21 and is not.
        std::uint64_t below = (w - ones * 0x20) & ~w & highs;  // a byte below 0x20
        return (w & highs) | below | zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\'));
    }

    // Moves past plain text bytes.
    void SkipPlain() {
        while (end_ - p_ >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p_, 8);
            if (std::uint64_t m = Special(w)) {
                p_ += LowestByte(m);
                return;
            }
            p_ += 8;
        }
        // Fewer than eight bytes are left, and a whole word would read past the end, so the same
        // test is made byte by byte.
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++p_;
        }
    }

    // Does not look at what follows the word. In "truex" the word is accepted, and the caller then
    // refuses the x, where it needs a comma, a closing bracket or the end.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // `depth` counts the containers around this value, 0 for the root. Containers are entered with
    // one more, so 512 nested levels are read and the 513th is refused.
    bool Value(int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"': {
                std::string_view s;
                if (!String(s)) return false;
                out_.Value(JsonValue::MakeString(s));
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out_.Value(JsonValue::MakeBoolean(true));
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out_.Value(JsonValue::MakeBoolean(false));
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out_.Value(JsonValue::MakeNull());
                return true;
            // Any other character also lands here; Number refuses whatever does not begin with a
            // minus sign or a digit.
            default: return Number();
        }
    }

    bool Object(int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out_.BeginObject();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out_.EndObject();
            return true;
        }
        for (;;) {
            SkipSpace();
            // Reached after the opening brace and again after each comma, so a trailing comma as
            // in {"a":1,} is refused here.
            if (p_ == end_ || *p_ != '"') return false;
            std::string_view key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            // Set just before the value: if that is a container, its Begin call saves the key
            // before inner keys replace it.
            out_.Key(key);
            if (!Value(depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            out_.EndObject();
            return true;
        }
    }

    bool Array(int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out_.BeginArray();
        // Items have no key. This has to come after BeginArray, which takes the list's own key
        // from key_; the other way round the list would lose its name in its parent.
        out_.Key({});
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out_.EndArray();
            return true;
        }
        for (;;) {
            // After a comma another value is required: in [1,] the closing bracket goes to Number,
            // which refuses it.
            if (!Value(depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            out_.EndArray();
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
    bool Number() {
        // Kept so that the conversions below see the whole number, minus sign included; the scan
        // before them checks the grammar and finds the end.
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_) return false;
        // A leading zero stands alone. In 012 the scan stops after the 0, and the caller refuses
        // the 1 that follows.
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
        // The kind follows the spelling, not the value: 5 is unsigned, -5 and -0 are signed
        // integers, and 5.0 and 5e0 are doubles.
        if (whole && negative) {
            std::int64_t v = 0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || ptr != p_) return false;
            out_.Value(JsonValue::MakeInteger(v));
            return true;
        }
        if (whole) {
            std::uint64_t v = 0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || ptr != p_) return false;
            out_.Value(JsonValue::MakeUnsigned(v));
            return true;
        }
        double v = 0;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec != std::errc() || ptr != p_) return false;
        out_.Value(JsonValue::MakeFloat(v));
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
        // Moves on only when all four digits are good. Each digit shifts the value by four bits:
        // 00e9 gives 14 * 16 + 9 = 233. The failure value -1 cannot be mistaken for a unit, as
        // those run from 0 to 0xFFFF.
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
        // Needs at least one byte at p_. The length test comes before each later byte is read, so
        // a sequence cut off by the end of the text gives 0 without reading past it.
        auto at = [&](size_t i) { return static_cast<unsigned char>(p_[i]); };
        auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        size_t left = static_cast<size_t>(end_ - p_);
        unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF)) return left >= 2 && in(at(1), 0x80, 0xBF) ? 2 : 0;
        // The second byte's range is narrower after some lead bytes. E0 and F0 need at least A0
        // and 90, which rules out overlong forms; ED stops at 9F, which rules out surrogates; F4
        // stops at 8F, which caps the code at U+10FFFF. C0, C1 and F5 upwards match no case.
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

    // A text without escapes is its place in the document's text; one with escapes is decoded
    // into the arena.
    bool String(std::string_view& out) {
        // Starts on the opening quote and, on success, leaves p_ just past the closing one. Bytes
        // of longer sequences stop SkipPlain but do not end the text: they are checked and the
        // scan goes on.
        ++p_;
        const char* begin = p_;
        for (;;) {
            SkipPlain();
            if (p_ == end_) return false;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(begin, static_cast<size_t>(p_ - begin));
                ++p_;
                return true;
            }
            if (c < 0x20) return false;  // control characters must be escaped
            if (c == '\\') break;
            size_t n = Utf8Sequence();
            if (n == 0) return false;
            p_ += n;
        }
        // The plain part before the first backslash is already checked, so it is copied whole and
        // decoding goes on from the backslash.
        scratch_.assign(begin, p_);
        if (!Escaped(scratch_)) return false;
        // The next text with escapes overwrites scratch_, so the result has to be copied to the
        // arena before it is handed out.
        out = out_.Keep(scratch_);
        return true;
    }

    // The rest of a text from its first backslash, appended to `out`.
    bool Escaped(std::string& out) {
        // Each round copies a run of plain bytes and then deals with the one byte that stopped it.
        // On the first round the run is empty, because p_ is on the backslash.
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
            if (c < 0x20) return false;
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
                        // A failed CodeUnit gives -1, which is below 0xDC00, so this test covers
                        // bad digits as well.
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
    JsonDocument::Builder& out_;
    // Working space for decoding escapes, a member so that its memory can be used again by later
    // texts.
    std::string scratch_;
};

// The general parser's events into the same builder; its errors are thrown as it throws them.
class GeneralReader {
public:
    // Each event returns true, which tells the parser to go on.
    explicit GeneralReader(JsonDocument::Builder& out) : out_(out) {}

    bool null() {
        out_.Value(JsonValue::MakeNull());
        return true;
    }
    bool boolean(bool v) {
        out_.Value(JsonValue::MakeBoolean(v));
        return true;
    }
    bool number_integer(nlohmann::json::number_integer_t v) {
        out_.Value(JsonValue::MakeInteger(v));
        return true;
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) {
        out_.Value(JsonValue::MakeUnsigned(v));
        return true;
    }
    bool number_float(nlohmann::json::number_float_t v, const std::string&) {
        out_.Value(JsonValue::MakeFloat(v));
        return true;
    }
    // The string belongs to the parser, so the document keeps its own copy. Unlike in QuickReader,
    // this holds for texts without escapes too.
    bool string(std::string& v) {
        out_.Value(JsonValue::MakeString(out_.Keep(v)));
        return true;
    }
    bool binary(nlohmann::json::binary_t&) {  // not in JSON text
        out_.Value(JsonValue::MakeNull());
        return true;
    }
    bool start_object(std::size_t) {
        out_.BeginObject();
        return true;
    }
    bool key(std::string& k) {
        out_.Key(out_.Keep(k));
        return true;
    }
    bool end_object() {
        out_.EndObject();
        return true;
    }
    bool start_array(std::size_t) {
        out_.BeginArray();
        // As in QuickReader::Array, the empty key must follow BeginArray.
        out_.Key({});
        return true;
    }
    bool end_array() {
        out_.EndArray();
        return true;
    }
    // Being a template keeps the exception's own type when it is thrown again, so callers can
    // catch the specific nlohmann error.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    JsonDocument::Builder& out_;
};

}  // namespace

// Hands out raw memory from the current block; the caller constructs the values in it. Sizes are
// rounded up to the alignment of JsonValue so that the next piece starts aligned: with an
// alignment of 8, 13 bytes would take (13 + 7) & ~7 = 16. Earlier pieces stay where they are when
// blocks_ grows, since it moves the owning pointers and not the blocks.
void* JsonDocument::Allocate(size_t bytes) {
    bytes = (bytes + alignof(JsonValue) - 1) & ~(alignof(JsonValue) - 1);
    // What is left of the old block is given up. A request larger than the text or 4096 bytes gets
    // a block of its own size.
    if (bytes > left_) {
        // Values take a few times the bytes of the text they come from: blocks the text's size.
        size_t size = std::max({bytes, view_.size(), size_t{4096}});
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
    }
    void* at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

// A null result does not mean the JSON is wrong: a byte order mark, more than 512 levels or a
// whole number beyond 64 bits is refused too.
std::unique_ptr<JsonDocument> JsonDocument::TryRead(std::string text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument);
    doc->text_ = std::move(text);
    // The view is taken after the move, from the document's own string; a view of the parameter
    // could dangle, since a short string keeps its characters inside the object.
    doc->view_ = doc->text_;
    Builder builder(*doc);
    QuickReader reader(doc->view_, builder);
    if (!reader.Document()) return nullptr;
    return doc;
}

// Takes the text over, so the caller need not keep it. Text that the general parser rejects ends
// in its exception, not in a null result.
std::unique_ptr<JsonDocument> JsonDocument::Read(std::string text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument);
    doc->text_ = std::move(text);
    doc->view_ = doc->text_;
    return ReadInto(std::move(doc));
}

// The text is not copied: the caller must keep it alive and unchanged for as long as the document
// is used.
std::unique_ptr<JsonDocument> JsonDocument::ReadBorrowed(std::string_view text) {
    std::unique_ptr<JsonDocument> doc(new JsonDocument);
    doc->view_ = text;
    return ReadInto(std::move(doc));
}

std::unique_ptr<JsonDocument> JsonDocument::ReadInto(std::unique_ptr<JsonDocument> doc) {
    {
        Builder builder(*doc);
        QuickReader reader(doc->view_, builder);
        if (reader.Document()) return doc;
    }
    // The arena fields are reset together; with the old free_ and left_, Allocate would hand out
    // memory from a freed block. root_ may be set already, as for {"a":1} x, where the object is
    // finished before the x is refused, and would then point into the blocks just cleared.
    doc->blocks_.clear();
    doc->free_ = nullptr;
    doc->left_ = 0;
    doc->root_ = JsonValue();
    // A new builder, because the first may have stopped with frames open and values waiting.
    Builder builder(*doc);
    GeneralReader general(builder);
    // The result can be ignored, because GeneralReader throws on an error and otherwise returns
    // true.
    nlohmann::json::sax_parse(doc->view_.begin(), doc->view_.end(), &general);
    return doc;
}

namespace {

constexpr char kCookedMagic[8] = {'J', 'S', 'O', 'N', 'C', 'O', 'O', 'K'};
// The header is the 8-byte mark, four 32-bit counts at 8, 12, 16 and 20 (items, members,
// containers, text bytes) and the root's record at 24, which makes 40. Item records, member
// records and texts follow. A value record is a kind byte, three zero bytes, a 32-bit count and a
// 64-bit payload; a member record puts the key's offset and size, 4 bytes each, in front of one.
constexpr size_t kCookedHeader = 40, kValueRecord = 16, kMemberRecord = 24;

// Copied out with memcpy because a record may lie at any address; the cooked form is
// little-endian, so a big-endian machine swaps the bytes.
std::uint32_t Get32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}
std::uint64_t Get64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}
// Shifting writes the low byte first on any machine: 0x01020304 becomes 04 03 02 01.
void Append32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void Append64(std::string& out, std::uint64_t v) {
    Append32(out, std::uint32_t(v));
    Append32(out, std::uint32_t(v >> 32));
}
std::uint32_t Count32(size_t n) {
    if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON document too large to cook");
    return static_cast<std::uint32_t>(n);
}

bool IsContainer(const JsonValue& v) { return v.IsArray() || v.IsObject(); }

// The writing half of the cooked form.
class Cooker {
public:
    // A string stores its size as the count and its offset among the texts as the payload. A
    // container stores just its count, since the order of the records tells where its children
    // are.
    void Record(std::string& out, const JsonValue& v) {
        out += char(static_cast<std::uint8_t>(v.GetKind()));
        out.append(3, '\0');
        std::uint32_t count = 0;
        std::uint64_t payload = 0;
        switch (v.GetKind()) {
            case JsonValue::Kind::Null: break;
            case JsonValue::Kind::Boolean: payload = v.Boolean() ? 1 : 0; break;
            // The bits are kept as they are, so -1 is stored as 64 one bits and comes back
            // unchanged in ReadCooked.
            case JsonValue::Kind::Integer: payload = std::bit_cast<std::uint64_t>(v.Number<std::int64_t>()); break;
            case JsonValue::Kind::Unsigned: payload = v.Number<std::uint64_t>(); break;
            case JsonValue::Kind::Float: payload = std::bit_cast<std::uint64_t>(v.Number<double>()); break;
            case JsonValue::Kind::String:
                count = Count32(v.String().size());
                payload = Text(v.String());
                break;
            case JsonValue::Kind::Array:
            case JsonValue::Kind::Object: count = Count32(v.Size()); break;
        }
        Append32(out, count);
        Append64(out, payload);
    }
    // The offset of `text` among the texts, each kept once.
    std::uint32_t Text(std::string_view text) {
        // The map's keys are views into the tree being cooked, which therefore has to outlive the
        // Cooker. If "name" comes first and then again, the first call appends it at offset 0 and
        // the second returns 0 and appends nothing.
        auto [it, fresh] = offsets_.try_emplace(text, 0);
        if (fresh) {
            it->second = Count32(texts.size());
            texts.append(text);
            // Called for its check alone: the end of the new text must fit in 32 bits as well as
            // its start.
            Count32(texts.size());
        }
        return it->second;
    }

    std::string texts;

private:
    std::unordered_map<std::string_view, std::uint32_t> offsets_;
};

}  // namespace

// Writes the tree breadth-first, with `open` as the queue. For [[1],{"a":2},3] the item records
// are the inner list, the object, 3 and then 1; the one member record is a:2; and the header
// counts 4 items, 1 member and 3 containers.
std::string JsonDocument::Cook(const JsonValue& root) {
    Cooker cooker;
    std::string items, members, rootRecord;
    cooker.Record(rootRecord, root);
    std::vector<const JsonValue*> open;
    if (IsContainer(root)) open.push_back(&root);
    size_t itemCount = 0, memberCount = 0;
    // Goes by index because `open` grows inside the loop, which may move its storage. The
    // reference `c` stays good, as it refers to the value in the tree and not to the queue's slot.
    for (size_t next = 0; next < open.size(); ++next) {
        const JsonValue& c = *open[next];
        for (const JsonValue& item : c.Items()) {
            cooker.Record(items, item);
            if (IsContainer(item)) open.push_back(&item);
            ++itemCount;
        }
        for (const JsonMember& m : c.Members()) {
            Append32(members, cooker.Text(m.key));
            Append32(members, Count32(m.key.size()));
            cooker.Record(members, m.value);
            if (IsContainer(m.value)) open.push_back(&m.value);
            ++memberCount;
        }
    }
    std::string out(kCookedMagic, sizeof kCookedMagic);
    Append32(out, Count32(itemCount));
    Append32(out, Count32(memberCount));
    Append32(out, Count32(open.size()));
    Append32(out, Count32(cooker.texts.size()));
    // The root's record completes the 40-byte header, so it has to come right after the four
    // counts.
    out += rootRecord;
    out.reserve(out.size() + items.size() + members.size() + cooker.texts.size());
    out += items;
    out += members;
    out += cooker.texts;
    return out;
}

namespace {

// The reading half of the cooked form: one value from its record into `out`, false for a damaged
// one. A list or an object gets its count here and goes on the queue of containers; its items or
// members are placed when the queue reaches it.
struct CookedValues {
    const char* texts;
    std::uint64_t textSize;
    // The next free slot of the queue; ReadCooked also uses it as the moving end of its loop.
    JsonValue** queueEnd;
    JsonValue** queueLimit;  // room for the header's count of containers

    [[gnu::always_inline]] bool Text(std::uint64_t at, std::uint64_t size, std::string_view& out) const {
        // Two comparisons instead of one sum, so that nothing can wrap: with 10 bytes of text, an
        // offset of 8 and a size of 3, 3 > 10 - 8 refuses it.
        if (at > textSize || size > textSize - at) return false;
        out = std::string_view(texts + at, size);
        return true;
    }

    [[gnu::always_inline]] bool Value(const unsigned char* r, JsonValue* out) {
        const auto kind = static_cast<JsonValue::Kind>(r[0]);
        const std::uint32_t count = Get32(r + 4);
        const std::uint64_t payload = Get64(r + 8);
        // The commonest kinds first: texts, then lists and objects, then numbers.
        if (kind == JsonValue::Kind::String) {
            // The payload is a full 64-bit field, so adding the count to it could wrap; the test
            // is split as in Text.
            if (payload > textSize || count > textSize - payload) return false;
            *out = JsonValue::MakeString(std::string_view(texts + payload, count));
            return true;
        }
        if (kind == JsonValue::Kind::Object || kind == JsonValue::Kind::Array) {
            // The container is stored with a null pointer and its count, and its address is queued
            // so that ReadCooked can fill in the pointer later. `out` must therefore be the
            // value's final place.
            if (queueEnd == queueLimit) return false;
            *out = kind == JsonValue::Kind::Object ? JsonValue::MakeObject(nullptr, count) : JsonValue::MakeArray(nullptr, count);
            *queueEnd++ = out;
            return true;
        }
        switch (kind) {
            case JsonValue::Kind::Unsigned: *out = JsonValue::MakeUnsigned(payload); return true;
            case JsonValue::Kind::Float: *out = JsonValue::MakeFloat(std::bit_cast<double>(payload)); return true;
            case JsonValue::Kind::Integer: *out = JsonValue::MakeInteger(std::bit_cast<std::int64_t>(payload)); return true;
            case JsonValue::Kind::Boolean:
                if (payload > 1) return false;
                *out = JsonValue::MakeBoolean(payload == 1);
                return true;
            case JsonValue::Kind::Null: *out = JsonValue(); return true;
            default: return false;
        }
    }
};

}  // namespace

// Returns null for input that does not hold together. Keys are views into `cooked`, which must
// outlive the document.
std::unique_ptr<JsonDocument> JsonDocument::ReadCooked(std::string_view cooked) {
    const auto* b = reinterpret_cast<const unsigned char*>(cooked.data());
    if (cooked.size() < kCookedHeader || std::memcmp(b, kCookedMagic, sizeof kCookedMagic) != 0) return nullptr;
    // Widened to 64 bits so that the size sum below cannot overflow even with the largest 32-bit
    // counts.
    const std::uint64_t itemCount = Get32(b + 8), memberCount = Get32(b + 12), containers = Get32(b + 16),
                        textSize = Get32(b + 20);
    // The size has to match exactly: 2 items, 1 member and 5 bytes of text need 40 + 32 + 24 + 5 =
    // 101. Each container is an item, a member's value or the root, which limits their number and
    // with it the queue's memory.
    if (kCookedHeader + kValueRecord * itemCount + kMemberRecord * memberCount + textSize != cooked.size() ||
        containers > itemCount + memberCount + 1)
        return nullptr;
    const unsigned char* itemRecords = b + kCookedHeader;
    const unsigned char* memberRecords = itemRecords + kValueRecord * itemCount;

    std::unique_ptr<JsonDocument> doc(new JsonDocument);
    JsonValue* items = nullptr;
    JsonMember* members = nullptr;
    // The values in one block of exactly their size, the document's only one.
    if (const size_t bytes = sizeof(JsonValue) * itemCount + sizeof(JsonMember) * memberCount; bytes > 0) {
        // Left uninitialised, with the items first and the members after them; each slot is
        // written before it is read. A lone number or text as the root needs no block.
        doc->cooked_ = std::make_unique_for_overwrite<char[]>(bytes);
        items = reinterpret_cast<JsonValue*>(doc->cooked_.get());
        members = reinterpret_cast<JsonMember*>(doc->cooked_.get() + sizeof(JsonValue) * itemCount);
    }
    // The lists and objects in breadth-first order, each taking the next items or members when
    // it is reached; most documents' queue fits on the stack.
    constexpr size_t kQueueOnStack = 512;
    JsonValue* onStack[kQueueOnStack];
    std::unique_ptr<JsonValue*[]> onHeap;
    JsonValue** queue = onStack;
    if (containers > kQueueOnStack) {
        onHeap = std::make_unique_for_overwrite<JsonValue*[]>(containers);
        queue = onHeap.get();
    }
    CookedValues values{reinterpret_cast<const char*>(memberRecords + kMemberRecord * memberCount), textSize, queue,
                        queue + containers};
    // If the root is a container, this puts it first in the queue; otherwise the queue stays empty
    // and the loop below does not run.
    if (!values.Value(b + 24, &doc->root_)) return nullptr;
    JsonValue* nextItem = items;
    JsonMember* nextMember = members;
    JsonValue* const itemsEnd = items + itemCount;
    JsonMember* const membersEnd = members + memberCount;
    const unsigned char* itemRecord = itemRecords;
    const unsigned char* memberRecord = memberRecords;
    // The end moves while the loop runs, because reading children queues the containers among
    // them. In Cook's example the root takes item slots 0 to 2, the inner list slot 3 and the
    // object member slot 0.
    for (JsonValue** at = queue; at != values.queueEnd; ++at) {
        JsonValue& c = **at;
        const size_t count = c.Size();
        if (c.IsArray()) {
            // Checked before any child is placed. Records and slots advance together, so staying
            // within the slots also keeps the reads within the records.
            if (count > static_cast<size_t>(itemsEnd - nextItem)) return nullptr;
            JsonValue* first = nextItem;
            for (JsonValue* end = first + count; nextItem != end; ++nextItem, itemRecord += kValueRecord)
                if (!values.Value(itemRecord, nextItem)) return nullptr;
            // Replaces the null pointer from CookedValues::Value now that the children have their
            // place.
            c = JsonValue::MakeArray(first, count);
        } else {
            if (count > static_cast<size_t>(membersEnd - nextMember)) return nullptr;
            JsonMember* first = nextMember;
            for (JsonMember* end = first + count; nextMember != end; ++nextMember, memberRecord += kMemberRecord) {
                std::string_view key;
                if (!values.Text(Get32(memberRecord), Get32(memberRecord + 4), key)) return nullptr;
                // The key is constructed in place, since the block holds raw memory and no member
                // exists there yet.
                new (&nextMember->key) std::string_view(key);
                if (!values.Value(memberRecord + 8, &nextMember->value)) return nullptr;
            }
            c = JsonValue::MakeObject(first, count);
        }
    }
    // The records must be used up exactly: items or members that no container claimed, or a
    // container count that differs from the number queued, make the input damaged.
    if (nextItem != itemsEnd || nextMember != membersEnd || static_cast<std::uint64_t>(values.queueEnd - queue) != containers)
        return nullptr;
    return doc;
}

}  // namespace engine
