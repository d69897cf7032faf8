/*
 * Sets the locale variables for each table row and checks the language code, country code and
 * language name read from them. A null in the table means an unset variable on input and an absent
 * code on output, and Opt turns it into an empty optional for both.
 */
#include <gtest/gtest.h>

#include "engine/platform/SystemLocale.h"
#include "support/EnvScope.h"

namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;  // nullptr: none
    const char* country;   // nullptr: none
    const char* languageName;
};

// An empty string is not null, so it stays a set but empty variable.
std::optional<std::string> Opt(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

}  // namespace

TEST(SystemLocaleTest, ReadsLanguageAndCountryFromTheFirstSetVariable) {
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, but an empty LC_ALL is passed over: ""
    // with fr_CA.UTF-8 gives fr and CA. The overlong country in pl_PLX is dropped while pl is
    // kept.
    const LocaleCase cases[] = {
        {nullptr, nullptr, "pl_PL.UTF-8", "pl", "PL", "Polish"},
        {nullptr, nullptr, "de_AT@euro", "de", "AT", "German"},
        {"ja_JP.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "ja", "JP", "Japanese"},
        {"", "fr_CA.UTF-8", "en_US.UTF-8", "fr", "CA", "French"},
        {nullptr, nullptr, "en", "en", nullptr, "English"},
        {nullptr, nullptr, "C.UTF-8", nullptr, nullptr, "Unknown"},
        {nullptr, nullptr, "POSIX", nullptr, nullptr, "Unknown"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, "Unknown"},
        {nullptr, nullptr, "xx_YY", "xx", "YY", "Unknown"},
        {nullptr, nullptr, "pl_PLX", "pl", nullptr, "Polish"},
        {nullptr, nullptr, "1234", nullptr, nullptr, "Unknown"},
        {nullptr, nullptr, "pt_br", "pt", "BR", "Portuguese"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + (c.lang ? c.lang : "(unset)"));
        EnvScope env;
        env.Set("LC_ALL", Opt(c.lcAll));
        env.Set("LC_MESSAGES", Opt(c.lcMessages));
        env.Set("LANG", Opt(c.lang));
        EXPECT_EQ(engine::SystemLocale::LanguageCode(), Opt(c.language));
        EXPECT_EQ(engine::SystemLocale::CountryCode(), Opt(c.country));
        EXPECT_EQ(engine::SystemLocale::LanguageName(), c.languageName);
    }
}
