/*
 * Reads the locale from the environment and cuts it into language and country codes. Each query
 * starts again from Name and nothing is cached, so a changed variable shows at the next call.
 * LanguageName passes the language code on to a fixed table of English names.
 */
#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// Searched from the top with an exact, case-sensitive match, so codes must be in lower case.
// Several codes may share a name (nb, nn and no). A three-letter code gets through LanguageCode
// but has no entry here, so its name is "Unknown".
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

bool AllLetters(std::string_view s) {
    // The loop alone would accept an empty string.
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

// language[_COUNTRY][.codeset][@modifier]
std::pair<std::string_view, std::string_view> Split(std::string_view name) {
    // Cutting the codeset off first keeps the hyphen of "en.UTF-8" from being taken for a
    // separator. "pl_PL.UTF-8" becomes "pl_PL", then "pl" and "PL". The results are views into the
    // caller's string.
    name = name.substr(0, name.find_first_of(".@"));
    auto sep = name.find_first_of("_-");
    if (sep == std::string_view::npos) return {name, {}};
    return {name.substr(0, sep), name.substr(sep + 1)};
}

}  // namespace

std::string SystemLocale::Name() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        std::string name = value;
        // This ends the search: LC_ALL=C gives an empty name even when LANG holds a real locale.
        if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return {};
        return name;
    }
    return {};
}

std::optional<std::string> SystemLocale::LanguageCode() {
    const std::string name = Name();  // the views below point into it
    auto [language, country] = Split(name);
    if (!AllLetters(language) || language.size() < 2 || language.size() > 3) return std::nullopt;
    std::string out(language);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> SystemLocale::CountryCode() {
    const std::string name = Name();  // the views below point into it
    auto [language, country] = Split(name);
    // A numeric region such as the one in "es_419" gives nothing, and neither does a longer tail
    // like "Hant_TW".
    if (!AllLetters(language) || country.size() != 2 || !AllLetters(country)) return std::nullopt;
    std::string out(country);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string SystemLocale::LanguageName() {
    auto code = LanguageCode();
    return code ? LanguageNameForCode(*code) : "Unknown";
}

std::string SystemLocale::LanguageNameForCode(const std::string& code) {
    for (const auto& [c, name] : kLanguageNames)
        if (c == code) return std::string(name);
    return "Unknown";
}

}  // namespace engine
