/*
 * Turns text into a general parser's value by building a temporary JsonDocument and copying its
 * tree out, so the result keeps nothing of it.
 */
#include "engine/scene/JsonReader.h"

#include "engine/scene/JsonDocument.h"

namespace engine {

bool JsonReader::TryParse(std::string_view text, nlohmann::json& out) {
    auto doc = JsonDocument::TryRead(std::string(text));
    if (!doc) return false;
    out = doc->Root().ToJson();
    return true;
}

nlohmann::json JsonReader::Parse(const std::string& text) {
    nlohmann::json doc;
    if (TryParse(text, doc)) return doc;
    return nlohmann::json::parse(text);
}

}  // namespace engine
