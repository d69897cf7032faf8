/*
 * Finds object members by key, converts a value tree into the general parser's values and names
 * kinds for error texts. Find and ToJson both lean on an object's members being in key order with
 * each key once: Find to halve its search, ToJson to append at the end of the map.
 */
#include "engine/scene/JsonValue.h"

#include <algorithm>

namespace engine {

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    const JsonMember* first = members_;
    size_t count = count_;
    // Most authored objects hold a handful of members: look at each, by length first.
    if (count <= 8) {
        // The sizes must match before std::equal runs, as it reads as many bytes of `key` as `k`
        // holds.
        for (size_t i = 0; i < count; ++i) {
            const std::string_view k = first[i].key;
            if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin())) return &first[i].value;
        }
        return nullptr;
    }
    // Members are in key order.
    while (count > 0) {
        // With 9 members `half` is 4: a lesser key there leaves members 5 to 8, a greater one
        // members 0 to 3.
        size_t half = count / 2;
        const JsonMember& m = first[half];
        int c = m.key.compare(key);
        if (c == 0) return &m.value;
        if (c < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return nullptr;
}

nlohmann::json JsonValue::ToJson() const {
    switch (kind_) {
        case Kind::Null: return nullptr;
        case Kind::Boolean: return boolean_;
        case Kind::Integer: return static_cast<nlohmann::json::number_integer_t>(integer_);
        case Kind::Unsigned: return static_cast<nlohmann::json::number_unsigned_t>(unsigned_);
        case Kind::Float: return float_;
        case Kind::String: return std::string(String());
        case Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            // Fills the vector inside `out` directly, so room for the items is taken once.
            auto& items = *out.get_ptr<nlohmann::json::array_t*>();
            items.reserve(count_);
            for (const JsonValue& v : Items()) items.push_back(v.ToJson());
            return out;
        }
        case Kind::Object: {
            nlohmann::json out = nlohmann::json::object();
            auto& members = *out.get_ptr<nlohmann::json::object_t*>();
            // Keys arrive in rising order, so the end is the right hint and spares a search of the
            // map per member.
            for (const JsonMember& m : Members()) members.emplace_hint(members.end(), std::string(m.key), m.value.ToJson());
            return out;
        }
    }
    return nullptr;
}

std::string JsonTypeName(const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Boolean: return "a boolean";
        case JsonValue::Kind::Integer:
        case JsonValue::Kind::Unsigned:
        case JsonValue::Kind::Float: return "a number";
        case JsonValue::Kind::String: return "a text";
        case JsonValue::Kind::Array: return "a list";
        case JsonValue::Kind::Object: return "an object";
    }
    return "an unreadable value";
}

}  // namespace engine
