#include "game/core/save/SaveWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// The bytes a JSON text must escape: quote, backslash and the control characters.
struct EscapeTable {
    bool needs[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 0x20; ++c) needs[c] = true;
        needs[static_cast<unsigned char>('"')] = true;
        needs[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr EscapeTable kEscape;
}  // namespace

SaveWriter::SaveWriter(std::string& out, Mode mode) : out_(out) {
    std::size_t used = mode == Mode::Replace ? 0 : out_.size();
    // A replaced text keeps its length as room: growing a text fills the new part with zeros,
    // which for a buffer reused save after save would be wasted work.
    out_.resize(std::max({out_.size(), used + 256, mode == Mode::Replace ? std::size_t{0} : out_.capacity()}));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

SaveWriter::~SaveWriter() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

void SaveWriter::Grow(std::size_t n) {
    std::size_t used = static_cast<std::size_t>(p_ - out_.data());
    out_.resize(std::max(out_.size() * 2, used + n + 4096));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

void SaveWriter::Put(const char* s, std::size_t n) {
    Ensure(n);
    std::memcpy(p_, s, n);
    p_ += n;
}

void SaveWriter::BeginObject() {
    Separate();
    PutChar('{');
    first_ = true;
}

void SaveWriter::EndObject() {
    PutChar('}');
    first_ = false;
}

void SaveWriter::BeginArray() {
    Separate();
    PutChar('[');
    first_ = true;
}

void SaveWriter::EndArray() {
    PutChar(']');
    first_ = false;
}

// The hot functions below write through a local pointer: a store through a char pointer may alias
// the writer's own members, so writing through p_ would reload it after every byte.

void SaveWriter::NewLine(int depth) {
    Ensure(static_cast<std::size_t>(depth) + 2);
    char* p = p_;
    if (!first_) *p++ = ',';
    *p++ = '\n';
    for (int i = 0; i < depth; ++i) *p++ = '\t';
    p_ = p;
    first_ = true;
}

void SaveWriter::Break(int depth) {
    Ensure(static_cast<std::size_t>(depth) + 1);
    char* p = p_;
    *p++ = '\n';
    for (int i = 0; i < depth; ++i) *p++ = '\t';
    p_ = p;
}

void SaveWriter::Key(std::string_view name) {
    String(name);
    Ensure(2);
    p_[0] = ':';
    p_[1] = ' ';
    p_ += 2;
    first_ = true;  // the value follows without a separator
}

void SaveWriter::RawKey(std::string_view name) {
    Ensure(name.size() + 6);
    char* p = p_;
    if (!first_) {
        p[0] = ',';
        p[1] = ' ';
        p += 2;
    }
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    p[0] = '"';
    p[1] = ':';
    p[2] = ' ';
    p_ = p + 3;
    first_ = true;
}

void SaveWriter::Int(int v) {
    Separate();
    Ensure(12);
    p_ = std::to_chars(p_, end_, v).ptr;
}

void SaveWriter::FloatRaw(float v) {
    if (!std::isfinite(v)) v = 0.f;  // JSON has no NaN or infinity; a broken value saves as 0
    Ensure(32);
    // Whole numbers of a modest size (prices, levels, many positions) are written by the integer
    // formatter, which is several times quicker than the shortest-float search and exact here.
    char* p = p_;
    if (v == std::trunc(v) && std::fabs(v) < 1e7f) {
        if (v == 0.f && std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, end_, static_cast<int>(v)).ptr;
        p[0] = '.';
        p[1] = '0';
        p_ = p + 2;
        return;
    }
    char* start = p;
    p = std::to_chars(p, end_, v).ptr;
    for (char* c = start; c < p; ++c)
        if (*c == '.' || *c == 'e') {
            p_ = p;
            return;
        }
    p[0] = '.';
    p[1] = '0';
    p_ = p + 2;
}

void SaveWriter::Float(float v) {
    Separate();
    FloatRaw(v);
}

void SaveWriter::Bool(bool v) {
    Separate();
    if (v) Put("true", 4);
    else Put("false", 5);
}

void SaveWriter::String(std::string_view v) {
    // Room for the worst case (every byte a \u00XX escape), so the loop needs no checks.
    Ensure(v.size() * 6 + 4);
    char* p = p_;
    if (!first_) {
        p[0] = ',';
        p[1] = ' ';
        p += 2;
    }
    first_ = false;
    *p++ = '"';
    const char* s = v.data();
    const char* e = s + v.size();
    while (s < e) {
        const char* run = s;
        while (run < e && !kEscape.needs[static_cast<unsigned char>(*run)]) ++run;
        std::memcpy(p, s, static_cast<std::size_t>(run - s));
        p += run - s;
        if (run == e) break;
        char c = *run;
        *p++ = '\\';
        switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            default: {
                static const char hex[] = "0123456789abcdef";
                p[0] = 'u';
                p[1] = '0';
                p[2] = '0';
                p[3] = hex[(c >> 4) & 0xF];
                p[4] = hex[c & 0xF];
                p += 5;
            }
        }
        s = run + 1;
    }
    *p++ = '"';
    p_ = p;
}

void SaveWriter::Vec3(const glm::vec3& v) {
    BeginArray();
    Ensure(3 * 34 + 4);
    FloatRaw(v.x);
    Put(", ", 2);
    FloatRaw(v.y);
    Put(", ", 2);
    FloatRaw(v.z);
    EndArray();
}
