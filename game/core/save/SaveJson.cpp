/*
 * Converts floats and vectors to JSON values and reads ints, floats, bools and vectors back out of
 * a parsed record. The named readers look the field up and pass what they find to the kind and
 * range checks. They return true for a missing field, so false means a field that is there but
 * unusable, and the output is then left unchanged.
 */
#include "game/core/save/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

SaveJson::Json SaveJson::Float(float v) {
    if (!std::isfinite(v)) return Json(0.0);  // JSON has no NaN or infinity; a broken value saves as 0
    // The shortest text that reads back as v, taken as a double: the file then shows "0.1"
    // instead of 0.10000000149011612. Fall back to the exact widening when that double would
    // round to a different float.
    char buf[32];
    // 0.1f prints as "0.1", which parses to the double 0.1 and narrows to the same float, so that
    // double is kept.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    if (static_cast<float>(d) != v) d = static_cast<double>(v);
    return Json(d);
}

SaveJson::Json SaveJson::Vec3(const glm::vec3& v) { return Json::array({Float(v.x), Float(v.y), Float(v.z)}); }

bool SaveJson::ToInt(const Json& v, int& out) {
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        // A huge unsigned value has wrapped in i: 18446744073709551615 would be -1 there and pass
        // the signed range check below, so it is refused on its unsigned value first.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

bool SaveJson::ToFloat(const Json& v, float& out) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is checked before the cast, because narrowing a double beyond float's range is
        // undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    int i = 0;
    if (ToInt(v, i)) {
        out = static_cast<float>(i);
        return true;
    }
    return false;
}

namespace {
// The pointer aims into obj and is valid only while obj is alive and unchanged.
const SaveJson::Json* Field(const SaveJson::Json& obj, std::string_view name) {
    auto it = obj.find(std::string(name));
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

bool SaveJson::ReadInt(const Json& obj, std::string_view name, int& out) {
    const Json* f = Field(obj, name);
    return !f || ToInt(*f, out);
}

bool SaveJson::ReadFloat(const Json& obj, std::string_view name, float& out) {
    const Json* f = Field(obj, name);
    return !f || ToFloat(*f, out);
}

bool SaveJson::ReadBool(const Json& obj, std::string_view name, bool& out) {
    const Json* f = Field(obj, name);
    if (!f) return true;
    if (!f->is_boolean()) return false;
    out = f->get<bool>();
    return true;
}

bool SaveJson::ReadVec3(const Json& obj, std::string_view name, glm::vec3& out) {
    const Json* f = Field(obj, name);
    if (!f) return true;
    if (!f->is_array() || f->size() != 3) return false;
    // Filled apart from out, so a bad third number cannot leave a half-read vector behind.
    glm::vec3 v;
    for (int i = 0; i < 3; ++i)
        if (!ToFloat((*f)[static_cast<std::size_t>(i)], v[i])) return false;
    out = v;
    return true;
}
