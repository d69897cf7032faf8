#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class StringTable;

// The player-facing texts: string tables by name, the available locales (every locale a table
// header names) and the selected one, which is kept in the preference "selected-locale" once the
// player picks it. Until then the device language is used when a table has it, else "en".
//
// A missing key, or a key without a text in the selected locale or in "en", gives "[KEY]" and one
// log line per table, key and locale, however often it is looked up.
class Localization {
public:
    class InitializationHandle {
    public:
        bool IsDone() const { return done_; }

    private:
        friend class Localization;
        bool done_ = false;
    };

    // Loads every table under the assets folder's "Localization" folder that is not loaded yet,
    // settles the selected locale and completes the handle. A table is "<TableName>.csv" and/or
    // the files "<TableName>/<area>.csv" (the table's own file first, then the parts in name
    // order), read as one table; a key two files define is logged naming both, and the first
    // stays. Loading is synchronous.
    static void Initialize();
    // Asking for the handle starts the initialisation when nothing has yet, so code that waits
    // for IsDone() never waits for ever.
    static const InitializationHandle& Initialization();

    // Adds or replaces a table. `source` names the file in log lines.
    static bool LoadTable(std::string_view name, std::string_view csvText, std::string_view source = "");
    static const StringTable* GetTable(std::string_view name);

    static std::string GetString(std::string_view table, std::string_view key);
    // The entry formatted with named values ("{X}").
    static std::string GetString(std::string_view table, std::string_view key,
                                 const std::map<std::string, std::string>& namedArgs);
    // The entry formatted with positional values ("{0}").
    static std::string GetStringParams(std::string_view table, std::string_view key,
                                       const std::vector<std::string>& args);

    static std::vector<std::string> AvailableLocales();
    static std::string SelectedLocale();
    // False (and logged) for a locale no table has; a change is stored and announced.
    static bool SetSelectedLocale(std::string_view code);
    // Raised when the selected locale changes, and once when initialisation completes.
    static inline Event<>& OnSelectedLocaleChanged = *new Event<>();

    // Forgets the tables, the selection made in this run, the reported keys and the handle's
    // state (tests; listeners stay subscribed).
    static void Reset();

    static constexpr const char* kSelectedLocaleKey = "selected-locale";
    static constexpr const char* kTablesFolder = "Localization";
    static constexpr const char* kFallbackLocale = "en";
};

}  // namespace engine
