/*
 * Keeps one process-wide state of parsed tables, the chosen locale and the problems already
 * logged, and answers text lookups from it. Initialize gathers the CSV files by table name, parses
 * and merges them, settles the locale and then tells listeners. The GetString variants share
 * Lookup, which tries the selected locale and then "en", and they format only a text that was
 * found. Lookups do not start the initialisation themselves; they work with the tables loaded so
 * far.
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/localization/StringTable.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/text/Culture.h"
#include "engine/text/TextFormat.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, StringTable, std::less<>> tables;
    std::string selected;  // chosen in this run (or settled at initialisation); empty = not yet
    std::set<std::string> reported;
    Localization::InitializationHandle handle;
};

State& S() {
    static State* s = new State();  // never destroyed: localized strings may outlive static teardown
    return *s;
}

// Makes locale codes comparable whatever their case or separator: "pt_BR" and "pt-BR" both become
// "pt-br". Only ASCII letters change.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '_') c = '-';
    }
    return out;
}

// "zh-Hant" gives "zh"; a code with no separator comes back whole, lowercased.
std::string LanguageOf(std::string_view code) { return Lower(code.substr(0, code.find_first_of("-_"))); }

// Stored choice, then the device's language, then "en", then the first locale of any table.
std::string Choose() {
    auto available = Localization::AvailableLocales();
    if (available.empty()) return Localization::kFallbackLocale;
    auto has = [&](std::string_view code) { return std::find(available.begin(), available.end(), code) != available.end(); };
    std::string stored = PlayerPrefs::GetString(Localization::kSelectedLocaleKey);
    // The stored code must match a loaded one exactly; otherwise it is passed over but stays in
    // the preferences.
    if (!stored.empty() && has(stored)) return stored;
    const Culture& device = Culture::CurrentUI();
    if (!device.IsInvariant()) {
        // Three passes, from closest match to loosest: the full code, the bare language, then any
        // variant of the language. With tables for "en" and "pt-BR", a "pt-PT" device fails the
        // first two and gets "pt-BR" from the third. Merging the passes would let an early loose
        // match beat a later exact one.
        for (auto& code : available)
            if (Lower(code) == Lower(device.Name())) return code;
        for (auto& code : available)
            if (Lower(code) == device.Language()) return code;
        for (auto& code : available)
            if (LanguageOf(code) == device.Language()) return code;
    }
    if (has(Localization::kFallbackLocale)) return Localization::kFallbackLocale;
    return available.front();
}

void ReportOnce(std::string_view table, std::string_view key, std::string_view locale, const std::string& line) {
    // The separator keeps the parts apart, so table "ab" with key "c" and table "a" with key "bc"
    // get different ids.
    std::string id = std::string(table) + '\x1f' + std::string(key) + '\x1f' + std::string(locale);
    if (S().reported.insert(std::move(id)).second) Log::Warning(line);
}

// The entry's text in the selected locale, else in "en"; nullptr after reporting it missing.
const std::string* Lookup(std::string_view tableName, std::string_view key) {
    auto it = S().tables.find(tableName);
    if (it == S().tables.end()) {
        ReportOnce(tableName, key, "", "Missing string table " + std::string(tableName) + " (looking up " + std::string(key) + ")");
        return nullptr;
    }
    const StringTable& table = it->second;
    std::string locale = Localization::SelectedLocale();
    // Find gives nullptr for an empty cell as well as for an unknown key or locale, so Contains
    // below tells a missing key from a missing translation.
    if (const std::string* text = table.Find(key, locale)) return text;
    if (!table.Contains(key)) {
        // The locale is left out of the id, so a key absent from the table is logged once and not
        // again after a language switch.
        ReportOnce(tableName, key, "", "Missing text key " + std::string(key) + " in string table " + std::string(tableName));
        return nullptr;
    }
    const std::string* fallback = table.Find(key, Localization::kFallbackLocale);
    ReportOnce(tableName, key, locale,
               "No " + locale + " text for " + std::string(key) + " in string table " + std::string(tableName) +
                   (fallback ? "; using the en text" : ""));
    return fallback;
}

std::string Missing(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 2);
    out += '[';
    out += key;
    out += ']';
    return out;
}
}  // namespace

void Localization::Initialize() {
    State& s = S();
    if (s.handle.done_) return;
    fs::path folder = fs::path(Resources::AssetsRoot()) / kTablesFolder;
    // Table name -> its files: "<Name>.csv" and every "<Name>/<area>.csv", in name order.
    std::map<std::string, std::vector<fs::path>> files;
    std::error_code ec;
    // The build's pack lists the folder without reading it: its own files and those one folder down.
    if (auto listing = AssetDatabase::PackedFolder(kTablesFolder)) {
        for (const std::string& rel : *listing) {
            const std::size_t slash = rel.find('/');
            // A second slash means the file lies too deep: "UI/menu.csv" is kept,
            // "UI/old/menu.csv" is not.
            if (slash != std::string::npos && rel.find('/', slash + 1) != std::string::npos) continue;
            fs::path file = folder / rel;
            if (file.extension() != ".csv") continue;
            // "UI.csv" and "UI/menu.csv" both land under "UI", the first by its stem and the
            // second by its folder.
            if (slash == std::string::npos) files[file.stem().string()].push_back(std::move(file));
            else files[rel.substr(0, slash)].push_back(std::move(file));
        }
    } else {
        auto isCsv = [&](const fs::directory_entry& e) { return e.path().extension() == ".csv" && e.is_regular_file(ec); };
        // The error_code forms do not throw on file system errors, so a missing folder just ends
        // the loop with no tables found.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (isCsv(*it)) {
                files[it->path().stem().string()].push_back(it->path());
            } else if (it->is_directory(ec)) {
                std::vector<fs::path> parts;
                // A separate code, so a subfolder that cannot be opened ends only its own loop and
                // not the outer one.
                std::error_code inner;
                for (fs::directory_iterator p(it->path(), inner), pend; !inner && p != pend; p.increment(inner))
                    if (isCsv(*p)) parts.push_back(p->path());
                std::sort(parts.begin(), parts.end());
                auto& list = files[it->path().filename().string()];
                list.insert(list.end(), parts.begin(), parts.end());
            }
        }
    }
    for (auto& [name, paths] : files) {
        // A table already added through LoadTable wins over the files of the same name.
        if (s.tables.count(name)) continue;
        // The table's own file first, then its parts in name order. The own file is
        // "<folder>/<Name>.csv" and every part "<folder>/<Name>/<area>.csv", so comparing the texts
        // gives that order ('.' sorts before '/', and parts differ only in their file names)
        // without taking the paths apart.
        std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        // Stays empty until a file parses. A file that cannot be read or parsed is skipped and the
        // rest still make up the table; if none succeeds, no table is registered.
        std::optional<StringTable> table;
        for (auto& file : paths) {
            // A file of the pack is read where it lies.
            std::string text;
            // May view `text` or the packed data, so `text` has to live until Parse returns.
            std::string_view bytes;
            if (auto packed = AssetDatabase::PackedFile(file.string())) {
                bytes = *packed;
            } else if (Storage::ReadFile(file, text)) {
                bytes = text;
            } else {
                Log::Error("String table " + name + ": " + file.string() + " could not be read");
                continue;
            }
            auto part = StringTable::Parse(name, bytes, file.string());
            if (!part) continue;
            if (!table) table = std::move(part);
            else table->Merge(std::move(*part));
        }
        if (table) s.tables.insert_or_assign(name, std::move(*table));
    }
    // A locale set before initialisation is kept. Choose needs the tables, so this comes after
    // loading.
    if (s.selected.empty()) s.selected = Choose();
    // Set before the event: a listener that calls Initialization() would otherwise start
    // Initialize again from inside it.
    s.handle.done_ = true;
    OnSelectedLocaleChanged.Invoke();
}

const Localization::InitializationHandle& Localization::Initialization() {
    if (!S().handle.done_) Initialize();
    return S().handle;
}

bool Localization::LoadTable(std::string_view name, std::string_view csvText, std::string_view source) {
    // Parsing comes first, so a text that fails to parse leaves an existing table of that name
    // untouched. Listeners are not told about the new texts.
    auto table = StringTable::Parse(name, csvText, source);
    if (!table) return false;
    S().tables.insert_or_assign(std::string(name), std::move(*table));
    return true;
}

const StringTable* Localization::GetTable(std::string_view name) {
    auto it = S().tables.find(name);
    return it == S().tables.end() ? nullptr : &it->second;
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
    const std::string* text = Lookup(table, key);
    return text ? *text : Missing(key);
}

std::string Localization::GetString(std::string_view table, std::string_view key,
                                    const std::map<std::string, std::string>& namedArgs) {
    const std::string* text = Lookup(table, key);
    return text ? TextFormat::Named(*text, namedArgs) : Missing(key);
}

std::string Localization::GetStringParams(std::string_view table, std::string_view key,
                                          const std::vector<std::string>& args) {
    const std::string* text = Lookup(table, key);
    return text ? TextFormat::Positional(*text, args) : Missing(key);
}

std::vector<std::string> Localization::AvailableLocales() {
    std::vector<std::string> out;
    // Tables go in name order and their locales in header order, without duplicates. Choose relies
    // on this order for its last resort, the front.
    for (auto& [name, table] : S().tables)
        for (auto& code : table.Locales())
            if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    return out;
}

std::string Localization::SelectedLocale() {
    State& s = S();
    if (!s.selected.empty()) return s.selected;
    return Choose();  // before initialisation: follow whatever tables are loaded so far
}

bool Localization::SetSelectedLocale(std::string_view code) {
    auto available = AvailableLocales();
    if (std::find(available.begin(), available.end(), code) == available.end()) {
        Log::Warning("Cannot select locale " + std::string(code) + ": no string table has it");
        return false;
    }
    State& s = S();
    // Compared before the assignment below, against the locale in effect even if it was only
    // derived. Picking the language already in use therefore raises no event, but is still stored
    // as the player's choice.
    bool changed = SelectedLocale() != code;
    s.selected = std::string(code);
    PlayerPrefs::SetString(kSelectedLocaleKey, code);
    // Comes after the assignment so that listeners fetching texts get the new locale.
    if (changed) OnSelectedLocaleChanged.Invoke();
    return true;
}

// The stored preference is kept, so the next initialisation can choose it again.
void Localization::Reset() {
    State& s = S();
    s.tables.clear();
    s.selected.clear();
    s.reported.clear();
    s.handle.done_ = false;
}

}  // namespace engine
