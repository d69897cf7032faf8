#pragma once
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

// Writes save-file JSON straight into a text, with no document tree in between: a checkout
// writes the whole save three times in a row, so this has to be quick. Floats are written in
// their shortest exact form and always with a decimal point or exponent, so they read back as
// floats ("100.0", "0.1"); integers never have one.
class SaveWriter {
public:
    explicit SaveWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of an object.
    void Key(std::string_view name);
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
    void Separate();

    std::string& out_;
    bool first_ = true;  // no member or element written yet at this level
};
