/*
 * Turns a comma-separated table into per-key texts and picks the one for the player's language.
 * Loading splits the text into lines, each line into cells, and cleans every cell, putting the
 * game name in at that point; the first row then names the language of each column. The current
 * language is worked out separately and can be refreshed without loading again. Lookups read both
 * results and fall back to English when the language has no column or the key has no text in it.
 */
#include "game/monetisation/consent/GDPRLocalization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

constexpr const char* kGameNamePlaceholder = "{GAME_NAME}";
constexpr const char* kEnglish = "English";

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    auto begin = s.find_first_not_of(ws);
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(ws);
    return s.substr(begin, end - begin + 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Searching for an empty string succeeds at every position, so the loop below would not end.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

}  // namespace

// DetermineLanguage uses one index for both lists, so a new language goes at the same position in
// each and the array sizes in the header grow with them. The names must be spelled as in the
// table's header row.
GDPRLocalization::GDPRLocalization(bool areDebugMessagesEnabled)
    : availableLanguages{"English", "Polish", "French", "German", "Spanish", "Italian", "Portuguese", "Japanese", "Korean"},
      locales{"en", "pl", "fr", "de", "es", "it", "pt", "ja", "ko"},
      _areDebugMessagesEnabled(areDebugMessagesEnabled) {}

// Rows are added to those already held, not swapped for them, so load once per object; GDPRUI does
// so and later calls only DetermineLanguage. Without a table the language also stays as it was.
void GDPRLocalization::LoadLocalization(const std::optional<std::string>& csv, const std::string& gameName) {
    if (!csv) {
        if (_areDebugMessagesEnabled) engine::Log::Error("GDPR: LOCALIZATION CSV IS MISSING!");
        return;
    }
    auto rows = LoadCSV(*csv, gameName);
    if (!rows.empty()) {
        const auto& header = rows.front();
        size_t columns = header.size();
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            LocalizedString entry;
            entry.StringKey = row.empty() ? std::string() : row[0];
            // Cells beyond the header's width are dropped, and a short row simply has no entry for
            // its last languages.
            for (size_t c = 1; c < columns && c < row.size(); ++c) entry.LocalizedValues[header[c]] = row[c];
            _localizedStrings.push_back(std::move(entry));
        }
        SetAvaliableLanguages(header, columns);
    }
    DetermineLanguage();
    if (_areDebugMessagesEnabled)
        engine::Log::Warning("GDPR: LOCALIZATION CSV LOADED SUCCESFULLY! (AVALIABLE LANGUAGES: " +
                             std::to_string(_avaliableLocalizationLanguages.size()) + ")");
}

void GDPRLocalization::SetAvaliableLanguages(const std::vector<std::string>& header, size_t columns) {
    _avaliableLocalizationLanguages.clear();
    // Column 0 holds the keys, so languages start at 1.
    for (size_t c = 1; c < columns; ++c)
        if (!header[c].empty()) _avaliableLocalizationLanguages.push_back(header[c]);
}

// The stored code must match exactly: "de" is at index 3 and gives "German", while an unknown code
// leaves the system language in place.
void GDPRLocalization::DetermineLanguage() {
    currentLanguage = engine::SystemLocale::LanguageName();
    std::string stored = engine::PlayerPrefs::GetString("selected-locale", "");
    if (stored.empty()) {
        engine::Log::Info("Not found stored locale");
        return;
    }
    engine::Log::Info("Found stored locale " + stored);
    for (size_t i = 0; i < locales.size(); ++i)
        if (locales[i] == stored) currentLanguage = availableLanguages[i];
}

// The first row with the key wins. An unknown key, or one with no English text to fall back on,
// gives an empty string.
std::string GDPRLocalization::GetLocalizedString(const std::string& key) const {
    auto it = std::find_if(_localizedStrings.begin(), _localizedStrings.end(),
                           [&](const LocalizedString& s) { return s.StringKey == key; });
    if (it == _localizedStrings.end()) {
        if (_areDebugMessagesEnabled) engine::Log::Warning("GDPR: KEY '" + key + "' DOES NOT EXIST!");
        return {};
    }
    std::string language = GetAppropriateLanguage(currentLanguage);
    auto text = it->LocalizedValues.find(language);
    // An empty cell counts as missing, so an untranslated text shows in English and not as a
    // blank.
    if (text != it->LocalizedValues.end() && !text->second.empty()) return text->second;
    if (_areDebugMessagesEnabled)
        engine::Log::Warning("GDPR: THERE IS NO '" + currentLanguage + "' LOCALIZATION FOR '" + key +
                             "' KEY. USING ENGLISH INSTEAD.");
    auto english = it->LocalizedValues.find(kEnglish);
    return english != it->LocalizedValues.end() ? english->second : std::string();
}

std::string GDPRLocalization::GetAppropriateLanguage(const std::string& language) const {
    bool available = std::find(_avaliableLocalizationLanguages.begin(), _avaliableLocalizationLanguages.end(),
                               language) != _avaliableLocalizationLanguages.end();
    return available ? language : kEnglish;
}

std::vector<std::vector<std::string>> GDPRLocalization::LoadCSV(const std::string& csv,
                                                                 const std::string& gameName) const {
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    // The last line needs no newline: `end` becomes the size, and `start` then passes it and ends
    // the loop.
    while (start <= csv.size()) {
        size_t end = csv.find('\n', start);
        if (end == std::string::npos) end = csv.size();
        // Lines are cut before quotes are looked at, so a quoted cell has to stay on one line.
        // Trimming also removes the carriage return of Windows line ends.
        std::string line = Trim(csv.substr(start, end - start));
        if (!line.empty()) rows.push_back(SplitElements(line, gameName));
        start = end + 1;
    }
    return rows;
}

// For a,"b,c",d the comma at 1 ends the first cell, the one at 4 is skipped because "b has a
// single quote, the one at 7 ends "b,c", and the rest is d.
std::vector<std::string> GDPRLocalization::SplitElements(const std::string& line, const std::string& gameName) {
    std::vector<std::string> cells;
    // Each cell is taken out of the line whole at a comma (not character by character); a comma
    // inside an open quote belongs to the cell.
    std::size_t begin = 0;
    for (std::size_t i = line.find(',', begin); i != std::string::npos; i = line.find(',', i + 1)) {
        std::string cell = line.substr(begin, i - begin);
        if (!IsQuoteEnded(cell)) continue;
        cells.push_back(GetCorrectedString(cell, gameName));
        begin = i + 1;
    }
    // A line ending in a comma gets no last empty cell; lookups treat a missing cell and an empty
    // one alike.
    if (begin < line.size()) cells.push_back(GetCorrectedString(line.substr(begin), gameName));
    return cells;
}

// An even count means each quote opened has been closed.
bool GDPRLocalization::IsQuoteEnded(const std::string& text) {
    return std::count(text.begin(), text.end(), '"') % 2 == 0;
}

std::string GDPRLocalization::GetCorrectedString(const std::string& cell, const std::string& gameName) {
    std::string out = cell;
    static const std::string placeholder = kGameNamePlaceholder;
    // The name goes in after the line was split, so a comma in it cannot start a new cell.
    ReplaceAll(out, placeholder, gameName);
    if (!out.empty() && out.front() == '"') {
        // The enclosing quotes become spaces for the final Trim to remove, together with blanks
        // just inside them.
        out.front() = ' ';
        out.back() = ' ';
    }
    return Trim(out);
}
