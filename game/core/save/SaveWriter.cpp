#include "game/core/save/SaveWriter.h"

#include <charconv>
#include <cmath>

void SaveWriter::Separate() {
    if (!first_) out_ += ", ";
    first_ = false;
}

void SaveWriter::BeginObject() {
    Separate();
    out_ += '{';
    first_ = true;
}

void SaveWriter::EndObject() {
    out_ += '}';
    first_ = false;
}

void SaveWriter::BeginArray() {
    Separate();
    out_ += '[';
    first_ = true;
}

void SaveWriter::EndArray() {
    out_ += ']';
    first_ = false;
}

void SaveWriter::NewLine(int depth) {
    if (!first_) out_ += ',';
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth), '\t');
    first_ = true;
}

void SaveWriter::Break(int depth) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth), '\t');
}

void SaveWriter::Key(std::string_view name) {
    String(name);
    out_ += ": ";
    first_ = true;  // the value follows without a separator
}

void SaveWriter::Int(int v) {
    Separate();
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
}

void SaveWriter::Float(float v) {
    Separate();
    if (!std::isfinite(v)) v = 0.f;  // JSON has no NaN or infinity; a broken value saves as 0
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    out_ += text;
    if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
}

void SaveWriter::Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
}

void SaveWriter::String(std::string_view v) {
    Separate();
    out_ += '"';
    for (char c : v) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[(c >> 4) & 0xF];
                    out_ += hex[c & 0xF];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

void SaveWriter::Vec3(const glm::vec3& v) {
    BeginArray();
    Float(v.x);
    Float(v.y);
    Float(v.z);
    EndArray();
}
