// The loaders' JSON reading against the general parser: whatever the bytes, the quick path must
// either hand them over or make exactly the value the general parser makes, and the compact
// document (quick or handed over) must hold that value or throw the general parser's error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonReader.h"

namespace {
using json = nlohmann::json;

bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Same(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// Every member must also be found by its key.
bool FoundByKey(const engine::JsonValue& v) {
    for (const auto& m : v.Members())
        if (v.Find(m.key) != &m.value || !FoundByKey(m.value)) return false;
    for (const auto& item : v.Items())
        if (!FoundByKey(item)) return false;
    return true;
}

// How deeply lists and objects nest, found without recursing (a handed-over text nests at will).
size_t Depth(const engine::JsonValue& root) {
    std::vector<std::pair<const engine::JsonValue*, size_t>> open = {{&root, 1}};
    size_t deepest = 0;
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& m : v->Members()) open.push_back({&m.value, depth + 1});
        for (const auto& item : v->Items()) open.push_back({&item, depth + 1});
    }
    return deepest;
}

void CheckDocument(std::string_view text) {
    std::string general, compact;
    json expected;
    try {
        expected = json::parse(text);
    } catch (const json::exception& e) {
        general = e.what();
    }
    try {
        auto doc = engine::JsonDocument::Read(std::string(text));
        if (!general.empty()) std::abort();  // read what the general parser refuses
        // The checks below recurse; a deeper text is only read.
        if (Depth(doc->Root()) > 1000) return;
        if (!Same(doc->Root().ToJson(), expected) || !FoundByKey(doc->Root())) std::abort();
    } catch (const json::exception& e) {
        compact = e.what();
        if (compact != general) std::abort();  // another error than the general parser's
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDocument(text);
    json quick;
    if (!engine::JsonReader::TryParse(text, quick)) return 0;
    json general;
    try {
        general = json::parse(text);
    } catch (const json::exception&) {
        std::abort();  // the quick path read text the general parser refuses
    }
    if (!Same(quick, general)) std::abort();
    return 0;
}
