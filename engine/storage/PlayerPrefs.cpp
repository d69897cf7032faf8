/*
 * Keeps the preferences in one in-memory map that mirrors a JSON file with a section for each of
 * three types. The public methods take the mutex and reach the map through Current, which reads
 * the file on first use or when its resolved path changes; HasKeyQuiet does its own loading, and
 * FilePath needs neither. A change goes through Write, which saves the whole map, except for
 * SetIntDeferred, which only marks it dirty. The quiet methods point quietSink at a string, so
 * that complaints are collected there instead of logged.
 */
#include "engine/storage/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
constexpr const char* kFileName = "prefs.json";
// Preferences are a few hundred bytes; a file far larger is not ours and is not read into memory.
constexpr std::size_t kMaxFileBytes = 1u << 20;

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    fs::path file;      // the file the values below were read from
    bool loaded = false;
    // The file on disk could not be read as preferences. It is left alone until a value is set,
    // and then moved aside instead of being overwritten, so a reading fault never destroys it.
    bool fileBad = false;
    bool dirty = false;  // the file lacks a change: the last write failed, or it was deferred
    // What a quiet look (HasKeyQuiet) found wrong with the file when it read it, said at the next
    // ordinary access, where it would have been said without the look.
    std::string heldComplaint;
    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// The save writer's thread records the last slot here while the game reads other keys.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

// Where a write off the main thread puts its complaint instead of the log; null on the main thread.
thread_local std::string* quietSink = nullptr;

// Several complaints from one call are joined with "; ". The level is lost on the way to the sink,
// which keeps only the text.
void Complain(LogLevel level, const std::string& text) {
    if (quietSink) {
        if (!quietSink->empty()) *quietSink += "; ";
        *quietSink += text;
        return;
    }
    Log::Write(level, text);
}

// JSON has no numbers for NaN and the infinities, so they are stored as texts that JsonToFloat
// turns back.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Store the float's shortest text ("0.1", not 0.10000000149011612) when it reads back exactly.
    char buf[32];
    // For 0.1f the shortest text is "0.1"; read as a double and narrowed, it gives 0.1f again, so
    // the file shows 0.1. Otherwise the widened float is stored, which is exact too.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    auto back = std::from_chars(buf, r.ptr, d);
    if (back.ec == std::errc() && static_cast<float>(d) == f) return d;
    return static_cast<double>(f);
}

bool JsonToFloat(const Json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// Replaces the whole state with what the file holds. Whatever goes wrong, the state counts as
// loaded, so a bad file is not read again on each access.
void Load(PrefsState& s, const fs::path& file) {
    s.file = file;
    s.loaded = true;
    s.fileBad = false;
    s.dirty = false;
    s.values.clear();

    std::string text;
    std::string why;
    switch (Storage::ReadFileCapped(file, text, kMaxFileBytes, &why)) {
        case Storage::ReadResult::Ok: break;
        // A missing file is the normal first start: no values, no complaint and nothing to move
        // aside.
        case Storage::ReadResult::Missing: return;
        case Storage::ReadResult::TooLarge:
        case Storage::ReadResult::Failed:
            s.fileBad = true;
            Complain(LogLevel::Error, "Preferences file " + file.string() + " cannot be read (" + why +
                                          "); using defaults and keeping the file as " + kFileName + ".bad when a preference is next set");
            return;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test catches along with a document that is not an object.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        s.fileBad = true;
        Complain(LogLevel::Error, "Preferences file " + file.string() +
                   " is malformed; using defaults (the file is kept and moved to " + kFileName +
                   ".bad when a preference is next set)");
        return;
    }
    std::string rejected;
    int rejectedCount = 0;
    auto reject = [&](const std::string& key) {
        // The first five names are listed and the rest only counted, to keep the message short.
        if (rejectedCount++ < 5) rejected += (rejected.empty() ? "" : ", ") + key;
    };
    // The JSON object iterates in key order, so a key found in several sections ends with the
    // value from the last: "string" beats "int", which beats "float".
    for (auto& [section, entries] : doc.items()) {
        if (!entries.is_object()) {
            reject(section);
            continue;
        }
        for (auto& [key, v] : entries.items()) {
            if (section == "int") {
                // The value is compared as 64 bits before it is narrowed, so 3000000000 is
                // rejected instead of wrapping to a negative int.
                if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    v.get<std::int64_t>() <= std::numeric_limits<int>::max())
                    s.values[key] = static_cast<int>(v.get<std::int64_t>());
                else reject(key);
            } else if (section == "float") {
                float f = 0;
                if (JsonToFloat(v, f)) s.values[key] = f;
                else reject(key);
            } else if (section == "string") {
                if (v.is_string()) s.values[key] = v.get<std::string>();
                else reject(key);
            } else {
                reject(section + "." + key);
            }
        }
    }
    if (rejectedCount > 0) {
        // The readable entries stay in use, but the file is marked bad so that the next write
        // keeps the original, with its rejected entries, aside.
        s.fileBad = true;
        Complain(LogLevel::Error, "Preferences file " + file.string() + ": " + std::to_string(rejectedCount) +
                   " entries could not be read and are ignored (" + rejected + (rejectedCount > 5 ? ", ..." : "") +
                   "); the file is kept as " + kFileName + ".bad when a preference is next set");
    }
}

// Gives the state for the file that applies now. The caller must hold Mutex(), and the path is
// resolved each time so that a changed data folder brings in its own values.
PrefsState& Current() {
    auto& s = State();
    fs::path file = Storage::Resolve(kFileName);
    if (!s.loaded || s.file != file) {
        s.heldComplaint.clear();
        Load(s, file);
    }
    // exchange empties the held text as it hands it over, so it is reported once.
    if (!s.heldComplaint.empty()) Complain(LogLevel::Error, std::exchange(s.heldComplaint, {}));
    return s;
}

// Saves all the values as one new file. On failure they stay in memory and dirty stays set, so the
// next Set, even of an equal value, or Save tries again.
void Write(PrefsState& s) {
    if (s.fileBad && Storage::Exists(s.file)) {
        fs::path aside = s.file;
        aside += ".bad";
        std::error_code ec;
        fs::rename(s.file, aside, ec);
        // fileBad stays set here, so the next write tries the move again before it touches the
        // file.
        if (ec) {
            s.dirty = true;
            Complain(LogLevel::Error, "Preferences file " + s.file.string() + " could not be moved aside (" + ec.message() +
                                          "); changes are kept in memory only");
            return;
        }
        Complain(LogLevel::Warning, "Unreadable preferences file moved to " + aside.string());
    }
    s.fileBad = false;
    // The three sections are written even when empty.
    Json doc = {{"float", Json::object()}, {"int", Json::object()}, {"string", Json::object()}};
    for (auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) doc["int"][key] = *i;
        else if (auto* f = std::get_if<float>(&v)) doc["float"][key] = FloatToJson(*f);
        else doc["string"][key] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a stored text is replaced rather than failing the whole file.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string why;
    s.dirty = !Storage::WriteFileAtomicQuiet(s.file, text, &why);
    if (s.dirty) Complain(LogLevel::Error, why);
}

// Stores the value and writes the file, unless the key already holds an equal value of the same
// type and the file is up to date. A value of another type replaces the old one: after SetFloat,
// GetInt on that key gives its default.
template <class T>
void Set(std::string_view key, T value) {
    auto& s = Current();  // the caller holds Mutex()
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* old = std::get_if<T>(&it->second); old && !s.dirty && !s.fileBad) {
            bool same = *old == value;
            // NaN never equals itself, so without this test setting NaN again would rewrite the
            // file each time.
            if constexpr (std::is_same_v<T, float>) same = same || (std::isnan(*old) && std::isnan(value));
            if (same) return;
        }
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Write(s);
}

// Null for an absent key and for one of another type. The pointer leads into the map, so it holds
// only under the caller's lock; the getters copy the value before they release it.
template <class T>
const T* Get(std::string_view key) {
    auto& s = Current();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(Mutex());
    const int* v = Get<int>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(Mutex());
    Set<int>(key, value);
}

bool PlayerPrefs::SetIntQuiet(std::string_view key, int value, std::string& why) {
    std::lock_guard lock(Mutex());
    why.clear();
    // The sink points at the caller's string, so it must be cleared before returning, or a later
    // complaint on this thread would go there.
    quietSink = &why;
    Set<int>(key, value);
    quietSink = nullptr;
    // True only when nothing was complained about and no change is still waiting for the file.
    return why.empty() && !State().dirty;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(Mutex());
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(Mutex());
    Set<float>(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(Mutex());
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(Mutex());
    Set<std::string>(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    auto& s = Current();
    return s.values.find(key) != s.values.end();
}

bool PlayerPrefs::HasKeyQuiet(std::string_view key) {
    std::lock_guard lock(Mutex());
    // State is used here and not Current, because Current would report the held complaint at once.
    auto& s = State();
    fs::path file = Storage::Resolve(kFileName);
    if (!s.loaded || s.file != file) {
        s.heldComplaint.clear();
        std::string* outer = std::exchange(quietSink, &s.heldComplaint);
        Load(s, file);
        quietSink = outer;
    }
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(Mutex());
    auto& s = Current();
    auto it = s.values.find(key);
    // Deleting an absent key writes nothing.
    if (it == s.values.end()) return;
    s.values.erase(it);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(Mutex());
    auto& s = Current();
    // An empty map is still written when the file is missing, bad or behind, so that afterwards a
    // file with empty sections stands on disk.
    if (s.values.empty() && !s.fileBad && !s.dirty && Storage::Exists(s.file)) return;
    s.values.clear();
    Write(s);
}

void PlayerPrefs::SetIntDeferred(std::string_view key, int value) {
    std::lock_guard lock(Mutex());
    auto& s = Current();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An equal value leaves dirty as it was, so repeating a number causes no extra write at
        // the next Save.
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    s.dirty = true;
}

void PlayerPrefs::Save() {
    std::lock_guard lock(Mutex());
    auto& s = Current();
    if (s.dirty) Write(s);
}

bool PlayerPrefs::SaveQuiet(std::string& why) {
    std::lock_guard lock(Mutex());
    why.clear();
    quietSink = &why;
    // Current runs after the sink is set, so a complaint from reading the file also ends up in
    // why.
    auto& s = Current();
    if (s.dirty) Write(s);
    quietSink = nullptr;
    return why.empty() && !s.dirty;
}

std::string PlayerPrefs::FilePath() { return Storage::Resolve(kFileName).string(); }

}  // namespace engine
