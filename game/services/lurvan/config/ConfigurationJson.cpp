/*
 * Turns configuration text into plain structs and back, checking shape but not meaning: values
 * stay strings, and converting them is left to later code. Read works through size, nesting,
 * syntax and field types, and the first problem rejects the whole document with a message. Tables
 * and some fields are optional, so that absent and empty remain distinct.
 */
#include "game/services/lurvan/config/ConfigurationJson.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {
namespace {

using Json = nlohmann::json;

// Derives from std::runtime_error so that the one catch in Read handles it together with the JSON
// library's own exceptions.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Missing and null read as empty text; anything but a string is refused.
std::optional<std::string> OptionalText(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    // The prefix locates the fault. A numeric weight in the third network gives: networks[2]:
    // "weight" must be a string, not number.
    if (!it->is_string()) throw ReadError(where + "\"" + key + "\" must be a string, not " + it->type_name());
    return it->get<std::string>();
}

// For fields where absent and empty mean the same.
std::string Text(const Json& object, const char* key, const std::string& where) {
    return OptionalText(object, key, where).value_or(std::string());
}

// Missing or null gives no table, while [] gives an empty one. A single bad element throws, so a
// table is never returned with entries left out.
template <class Item, class F>
std::optional<std::vector<Item>> Table(const Json& document, const char* key, F readItem) {
    auto it = document.find(key);
    if (it == document.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw ReadError(std::string("\"") + key + "\" must be an array, not " + it->type_name());
    std::vector<Item> items;
    items.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& element = (*it)[i];
        std::string where = std::string(key) + "[" + std::to_string(i) + "]: ";
        if (!element.is_object()) throw ReadError(where + "must be an object, not " + element.type_name());
        items.push_back(readItem(element, where));
    }
    return items;
}

}  // namespace

bool ConfigurationJson::Read(std::string_view text, ConfigurationJson& out, std::string& error) {
    // Reset at the start and assigned only after everything is read, so a failed read leaves no
    // half-filled document.
    out = ConfigurationJson{};
    // Tested before parsing so that an oversized text costs no parsing work; a text of exactly the
    // limit is accepted.
    if (text.size() > LurvanSettings::MaxConfigurationBytes) {
        error = "configuration document is too large (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    try {
        // The document is shallow; anything nested deeper is refused before it is built.
        Json::parser_callback_t depthGuard = [](int depth, Json::parse_event_t, Json&) {
            if (static_cast<std::size_t>(depth) > LurvanSettings::MaxConfigurationDepth)
                throw ReadError("configuration document is nested too deeply");
            return true;
        };
        // Syntax errors are thrown here and end up in the same catch as the type errors.
        Json document = Json::parse(text.begin(), text.end(), depthGuard);
        if (!document.is_object()) throw ReadError(std::string("configuration document must be an object, not ") + document.type_name());
        ConfigurationJson doc;
        doc.app_id = Text(document, "app_id", "");
        doc.config_ts = Text(document, "config_ts", "");
        doc.adn_ts = Text(document, "adn_ts", "");
        doc.cdn_ts = Text(document, "cdn_ts", "");
        doc.meta_ts = Text(document, "meta_ts", "");
        doc.networks = Table<NetworkJson>(document, "networks", [](const Json& o, const std::string& w) {
            // These initialisers are positional, so their order must follow the struct's fields.
            // All are strings, so a swap would compile unnoticed.
            return NetworkJson{Text(o, "network_id", w), Text(o, "type_id", w), Text(o, "network_iid", w),
                               Text(o, "type_iid", w), Text(o, "weight", w)};
        });
        doc.content = Table<ContentJson>(document, "content", [](const Json& o, const std::string& w) {
            // validto, limit, metats and filets keep the difference between absent and empty text;
            // the others fall back to empty.
            return ContentJson{Text(o, "name", w),           Text(o, "type", w),
                               Text(o, "file", w),           OptionalText(o, "validto", w),
                               OptionalText(o, "limit", w),  Text(o, "url", w),
                               OptionalText(o, "metats", w), OptionalText(o, "filets", w)};
        });
        doc.meta = Table<MetaJson>(document, "meta", [](const Json& o, const std::string& w) {
            return MetaJson{Text(o, "key", w), Text(o, "value", w)};
        });
        out = std::move(doc);
        return true;
    } catch (const std::exception& e) {
        // Exceptions stop here; callers see only false and the message.
        error = e.what();
        return false;
    }
}

// ordered_json keeps keys in insertion order, where the default type would sort them, so the
// output has a stable, readable layout.
std::string ConfigurationJson::ToPrettyText() const {
    nlohmann::ordered_json j;
    j["app_id"] = app_id;
    j["config_ts"] = config_ts;
    j["adn_ts"] = adn_ts;
    j["cdn_ts"] = cdn_ts;
    j["meta_ts"] = meta_ts;
    // Writes null for an absent value, which OptionalText reads back as absent; an empty string
    // would come back as present.
    auto maybe = [](nlohmann::ordered_json& o, const char* key, const std::optional<std::string>& v) {
        if (v) o[key] = *v;
        else o[key] = nullptr;
    };
    if (networks) {
        j["networks"] = nlohmann::ordered_json::array();
        for (const auto& n : *networks) {
            nlohmann::ordered_json o;
            o["network_id"] = n.network_id;
            o["type_id"] = n.type_id;
            o["network_iid"] = n.network_iid;
            o["type_iid"] = n.type_iid;
            o["weight"] = n.weight;
            j["networks"].push_back(std::move(o));
        }
    } else {
        // Null rather than [], so that reading the text again yields no table instead of an empty
        // one.
        j["networks"] = nullptr;
    }
    if (content) {
        j["content"] = nlohmann::ordered_json::array();
        for (const auto& c : *content) {
            nlohmann::ordered_json o;
            o["name"] = c.name;
            o["type"] = c.type;
            o["file"] = c.file;
            maybe(o, "validto", c.validto);
            maybe(o, "limit", c.limit);
            o["url"] = c.url;
            maybe(o, "metats", c.metats);
            maybe(o, "filets", c.filets);
            j["content"].push_back(std::move(o));
        }
    } else {
        j["content"] = nullptr;
    }
    if (meta) {
        j["meta"] = nlohmann::ordered_json::array();
        // A braced list of pairs that each start with a string is taken by the library as an
        // object, so this appends {"key": ..., "value": ...}.
        for (const auto& m : *meta) j["meta"].push_back({{"key", m.key}, {"value", m.value}});
    } else {
        j["meta"] = nullptr;
    }
    // Indents by two spaces and leaves non-ASCII text unescaped. With the replace handler, invalid
    // UTF-8 becomes the replacement character; the default handler would throw.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace lurvan
