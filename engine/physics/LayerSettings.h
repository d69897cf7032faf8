#pragma once
#include <string>
#include <string_view>

namespace engine {

// The project's layer names, kept as data in "Settings/layers.json" under the assets folder:
// {"layers": {"6": "interactable", ...}}, numbers 0-31 to names. The program and the test
// programs load it before anything else, so LayerMask::NameToLayer answers the same everywhere.
class LayerSettings {
public:
    static constexpr const char* kPath = "Settings/layers.json";

    // Replaces every layer name with the file's (a layer the file does not name has none). On
    // failure the names stay as they were and `error` says what is wrong with the file.
    static bool Load(std::string& error, std::string_view path = kPath);
    // The same from a text; `source` names it in the error.
    static bool LoadText(std::string_view text, std::string_view source, std::string& error);
};

}  // namespace engine
