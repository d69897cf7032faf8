#pragma once
#include <string>
#include <string_view>

namespace engine {

// Small stored settings by key (integers, floats, texts), kept in "prefs.json" in the persistent
// data folder. Every change is written at once and replaces the file atomically. A key holds one
// value; reading it as another type gives the default. A file larger than 1 MB is not read; it is
// treated as unreadable and kept aside as "prefs.json.bad" when a value is next set.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // SetInt for a thread other than the main one: safe beside the game's own use, and silent;
    // false with the reason in `why` when the file could not be written.
    static bool SetIntQuiet(std::string_view key, int value, std::string& why);
    // Changes the value at once but leaves the file alone until the next write of any preference
    // or `Save`: for a value a crash may lose because something else can tell it again (the save
    // slots carry their own counters). Safe from any thread, silent.
    static void SetIntDeferred(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // HasKey for a look ahead of the game's own first use of the preferences: what is wrong with
    // the file (unreadable, malformed) is logged at the next ordinary access instead of now.
    static bool HasKeyQuiet(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes what `SetIntDeferred` kept back, or retries a write that failed; nothing when the
    // file already holds every value.
    static void Save();
    // Save for a thread other than the main one, silent: false with the reason in `why` when the
    // file could not be written.
    static bool SaveQuiet(std::string& why);

    static std::string FilePath();
};

}  // namespace engine
