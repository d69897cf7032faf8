#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

// Writes save-file JSON straight into a text, with no document tree in between: a checkout
// writes the whole save three times in a row, so this has to be quick. The text is used as a
// growing buffer written through a pointer (no per-character append) and cut to its length when
// the writer goes away; a text that already has room is reused without allocating. Floats are
// written in their shortest exact form and always with a decimal point or exponent, so they read
// back as floats ("100.0", "0.1"); integers never have one.
class SaveWriter {
public:
    enum class Mode { Append, Replace };
    // Appends to `out` (or replaces what it holds, reusing its room without clearing it first);
    // `out` holds the finished text once the writer is destroyed.
    explicit SaveWriter(std::string& out, Mode mode = Mode::Append);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of an object.
    void Key(std::string_view name);
    // The same for a name known to need no escaping (a record's field names).
    void RawKey(std::string_view name);
    template <std::size_t N>
    void RawKey(const char* name) {
        Ensure(N + 6);
        char* p = p_;  // a local: stores through char* would otherwise reload p_ each time
        if (!first_) {
            p[0] = ',';
            p[1] = ' ';
            p += 2;
        }
        *p++ = '"';
        std::memcpy(p, name, N);
        p += N;
        p[0] = '"';
        p[1] = ':';
        p[2] = ' ';
        p_ = p + 3;
        first_ = true;
    }
    // A line break and indentation before the next member (for the file's outer levels).
    void NewLine(int depth);
    // A line break and indentation before a closing bracket.
    void Break(int depth);

    void Int(int v);
    void Float(float v);
    void Bool(bool v);
    void String(std::string_view v);
    void Vec3(const glm::vec3& v);

    // Shortcuts for a record's fields.
    void Field(std::string_view name, int v) { Key(name), Int(v); }
    void Field(std::string_view name, float v) { Key(name), Float(v); }
    void Field(std::string_view name, bool v) { Key(name), Bool(v); }
    void Field(std::string_view name, const glm::vec3& v) { Key(name), Vec3(v); }

private:
    void Separate() {
        if (!first_) Put(", ", 2);
        first_ = false;
    }
    void Ensure(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    void Grow(std::size_t n);
    void Put(const char* s, std::size_t n);
    void PutChar(char c) {
        Ensure(1);
        *p_++ = c;
    }
    void FloatRaw(float v);

    std::string& out_;
    char* p_ = nullptr;
    char* end_ = nullptr;
    bool first_ = true;  // no member or element written yet at this level
};
