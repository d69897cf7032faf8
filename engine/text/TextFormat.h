#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Composition of texts from already formatted values: "{0} of {1}" with positional values and
// "Needs {X}" with named ones. "{{" and "}}" stand for single braces; "{0,5}" / "{0,-5}" pad to a
// width. A placeholder that names no value or is malformed never throws: it stays in the result
// as written (so the player sees "{2}" rather than nothing) and the format is logged once.
class TextFormat {
public:
    static std::string Positional(std::string_view format, const std::vector<std::string>& args);
    static std::string Named(std::string_view format, const std::map<std::string, std::string>& args);
};

}  // namespace engine
