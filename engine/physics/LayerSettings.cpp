/*
 * Reads layer names from JSON text, checks them all, and only then hands them to LayerMask. Load
 * fetches the text and passes it to LoadText, which does the parsing and checking. Names gather in
 * a local array first, so any early return leaves the current table untouched.
 */
#include "engine/physics/LayerSettings.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/storage/Resources.h"

namespace engine {

bool LayerSettings::Load(std::string& error, std::string_view path) {
    auto text = Resources::LoadText(path);
    if (!text) {
        error = std::string(path) + ": the layer settings file was not found under " + Resources::AssetsRoot();
        return false;
    }
    return LoadText(*text, path, error);
}

bool LayerSettings::LoadText(std::string_view text, std::string_view source, std::string& error) {
    const std::string where = std::string(source) + ": ";
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = where + "not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        error = where + "expected {\"layers\": {\"<number>\": \"<name>\", ...}}";
        return false;
    }
    std::array<std::string, 32> names;
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        const std::string& key = it.key();
        int layer = -1;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The whole key must be consumed: "6x" parses as 6 but stops before the end, so it is
        // refused, as is an empty key.
        if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer > 31) {
            error = where + "layer \"" + key + "\" is not a number from 0 to 31";
            return false;
        }
        if (!it.value().is_string() || it.value().get<std::string>().empty()) {
            error = where + "layer " + key + " needs a name";
            return false;
        }
        std::string name = it.value().get<std::string>();
        // Entries not filled yet are empty and the new name is not, so only a real duplicate
        // matches. Names must be unique because NameToLayer returns the first match.
        for (int other = 0; other < 32; ++other)
            if (names[static_cast<size_t>(other)] == name) {
                error = where + "layers " + std::to_string(other) + " and " + key + " are both named \"" + name + "\"";
                return false;
            }
        names[static_cast<size_t>(layer)] = std::move(name);
    }
    // Writes all 32 entries, so built-in names absent from the file are cleared too.
    for (int layer = 0; layer < 32; ++layer) LayerMask::SetLayerName(layer, names[static_cast<size_t>(layer)]);
    return true;
}

}  // namespace engine
