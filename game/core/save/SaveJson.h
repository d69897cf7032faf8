#pragma once
#include <string_view>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

// How saved numbers and vectors look in a save file. Numbers are JSON numbers (always with a
// "." decimal point, whatever the device's language), floats in their shortest exact form so a
// price of 0.1 is written "0.1" and reads back as the same float.
class SaveJson {
public:
    using Json = nlohmann::ordered_json;

    static Json Float(float v);
    static Json Vec3(const glm::vec3& v);

    // Each reads the named field of a record object. A missing field leaves `out` as it is (an
    // older save without it keeps the record's default); a field of the wrong kind fails.
    static bool ReadInt(const Json& obj, std::string_view name, int& out);
    static bool ReadFloat(const Json& obj, std::string_view name, float& out);
    static bool ReadBool(const Json& obj, std::string_view name, bool& out);
    static bool ReadVec3(const Json& obj, std::string_view name, glm::vec3& out);

    // A JSON number as a saved integer / float (an integer also reads as a float).
    static bool ToInt(const Json& v, int& out);
    static bool ToFloat(const Json& v, float& out);
};
