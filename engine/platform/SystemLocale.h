#pragma once
#include <optional>
#include <string>

namespace engine {

// The operating system's locale as the process sees it: the first set of LC_ALL, LC_MESSAGES and
// LANG, in the POSIX form language[_COUNTRY][.codeset][@modifier] ("pl_PL.UTF-8").
class SystemLocale {
public:
    // The raw locale name in use, or empty when none is set (or it is "C" / "POSIX").
    static std::string Name();
    // The two- or three-letter language code in lower case ("pl"), or nothing.
    static std::optional<std::string> LanguageCode();
    // The country code in upper case ("PL"), or nothing when the locale names no country.
    static std::optional<std::string> CountryCode();
    // The English name of the system language ("Polish"); "Unknown" when it cannot be told.
    static std::string LanguageName();
    // The English name of a language code ("ja" -> "Japanese"), or "Unknown".
    static std::string LanguageNameForCode(const std::string& code);
};

}  // namespace engine
