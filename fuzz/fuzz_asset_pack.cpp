// The assets pack's reading against whatever bytes it is given. The bytes are taken three ways:
// as a pack file (it opens or says why not; what it hands out lies inside it), as a cooked
// document (a whole document or none), and as a JSON file packed by the build's own tool (its
// cooked form, when it has one, must read exactly as its text reads; packed as the start's
// scene, with what it names placed in the start's run, the pack holds the same files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetPack.h"
#include "engine/scene/JsonDocument.h"

namespace {
using engine::JsonDocument;
using engine::JsonValue;

// Visits every value, key and text byte without recursing (a damaged document may nest deeply).
void Walk(const JsonValue& root) {
    std::vector<const JsonValue*> open = {&root};
    volatile unsigned char sink = 0;
    while (!open.empty()) {
        const JsonValue* v = open.back();
        open.pop_back();
        for (char c : v->String()) sink = sink ^ static_cast<unsigned char>(c);
        for (const auto& m : v->Members()) {
            for (char c : m.key) sink = sink ^ static_cast<unsigned char>(c);
            open.push_back(&m.value);
        }
        for (const auto& item : v->Items()) open.push_back(&item);
    }
}

// The same values to the bit, the same members in the same order, without recursing.
bool Same(const JsonValue& a, const JsonValue& b) {
    std::vector<std::pair<const JsonValue*, const JsonValue*>> open = {{&a, &b}};
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        if (x->GetKind() != y->GetKind() || x->Size() != y->Size() || x->String() != y->String()) return false;
        if (x->IsNumber() && x->Number<std::uint64_t>() != y->Number<std::uint64_t>()) return false;
        if (x->IsFloat()) {
            double p = x->Number<double>(), q = y->Number<double>();
            if (std::memcmp(&p, &q, sizeof p) != 0) return false;
        }
        if (x->IsBoolean() && x->Boolean() != y->Boolean()) return false;
        for (size_t i = 0; i < x->Size() && x->IsArray(); ++i) open.push_back({&x->Items()[i], &y->Items()[i]});
        for (size_t i = 0; i < x->Size() && x->IsObject(); ++i) {
            if (x->Members()[i].key != y->Members()[i].key) return false;
            open.push_back({&x->Members()[i].value, &y->Members()[i].value});
        }
    }
    return true;
}

void AsPack(std::string_view bytes) {
    std::string error;
    auto pack = engine::AssetPack::FromBytes(std::string(bytes), error);
    if (!pack) {
        if (error.empty()) std::abort();  // refused without saying why
        return;
    }
    for (size_t i = 0; i < pack->FileCount(); ++i) {
        const std::string path(pack->Path(i));
        std::string_view file;
        if (pack->File(path, file) == engine::AssetPack::Read::Found) Walk(JsonValue::MakeString(file));
        if (auto cooked = pack->Cooked(path))
            if (auto doc = JsonDocument::ReadCooked(*cooked)) Walk(doc->Root());
    }
}

void AsCooked(std::string_view bytes) {
    if (auto doc = JsonDocument::ReadCooked(bytes)) Walk(doc->Root());
}

void AsPackedText(std::string_view text) {
    std::unique_ptr<JsonDocument> read;
    try {
        read = JsonDocument::Read(std::string(text));
    } catch (const std::exception&) {
    }
    std::string error;
    // The text as the start's scene, beside files it may name: the pack that puts what it names
    // in the start's run holds the same files, and the run it names lies inside it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.json", std::string(text)}, {"b.json", "[\"a\"]"}, {"c/d.wav", "RIFF"}};
    const std::string withStart =
        engine::AssetPack::Make("/assets", files, engine::AssetPack::StartFiles(files, {"a.json", "c/"}));
    auto started = engine::AssetPack::FromBytes(withStart, error);
    if (!started) std::abort();
    const auto parts = engine::AssetPack::StartOf(withStart.data(), withStart.size());
    if (parts.tableEnd > withStart.size() || parts.begin > parts.end || parts.end > withStart.size()) std::abort();
    for (const auto& [path, bytes] : files) {
        std::string_view read;
        if (started->File(path, read) != engine::AssetPack::Read::Found || read != bytes) std::abort();
    }
    auto pack = engine::AssetPack::FromBytes(engine::AssetPack::Make("/assets", {{"a.json", std::string(text)}}), error);
    if (!pack) std::abort();  // the tool's own pack refused
    auto cooked = pack->Cooked("a.json");
    if (cooked.has_value() != (read != nullptr)) std::abort();  // cooked what does not read, or the other way
    if (!cooked) return;
    auto doc = JsonDocument::ReadCooked(*cooked);
    if (!doc || !Same(doc->Root(), read->Root())) std::abort();  // reads otherwise than its text
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    AsPack(bytes);
    AsCooked(bytes);
    AsPackedText(bytes);
    return 0;
}
