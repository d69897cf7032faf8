#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

// Reads save-file JSON in place, value by value, with no document tree: the reader of a record
// pulls each field as the type it expects. Any malformed text, or a value of the wrong kind,
// stops the reader with an error and a position.
class SaveReader {
public:
    enum class Kind { End, Object, Array, String, Number, Bool, Null, Invalid };

    explicit SaveReader(std::string_view text) : text_(text) {}

    // What the next value is, without reading it.
    Kind Peek();
    bool BeginObject();
    // The next member's name; false at the end of the object (which is then consumed).
    bool NextKey(std::string& key);
    bool BeginArray();
    // True when another element follows; false at the end of the array (consumed).
    bool NextElement();

    bool ReadInt(int& out);
    bool ReadFloat(float& out);
    bool ReadBool(bool& out);
    bool ReadString(std::string& out);
    bool ReadVec3(glm::vec3& out);
    // A number that may be an integer or a float; `isInteger` says which it was written as.
    bool ReadNumber(bool& isInteger, std::int64_t& integer, float& real);
    bool SkipValue();
    // After the last value: only white space is left.
    bool AtEnd();

    bool Fail(std::string_view why);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    // These two run before every token: kept here so they inline into the callers.
    void SkipSpace() {
        const char* data = text_.data();
        const std::size_t size = text_.size();
        std::size_t p = pos_;
        while (p < size && (data[p] == ' ' || data[p] == '\t' || data[p] == '\n' || data[p] == '\r')) ++p;
        pos_ = p;
    }
    bool Expect(char c) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c) return FailExpected(c);
        ++pos_;
        return true;
    }
    bool FailExpected(char c);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
    int depth_ = 0;
    // Per nesting level, whether the next member or element is the first one.
    bool firstAtLevel_[65] = {};
};
