/*
 * Turns a locale name such as "pl_PL.UTF-8" into number separators and a currency symbol by
 * looking it up in two constant tables. FromName does this both for the setters and for Device,
 * which reads the environment on first use and keeps the number and text cultures in one shared
 * record. What the tables do not list keeps the defaults of the class. Current and CurrentUI
 * return references into that record, so a later setter or reset changes what those references
 * show.
 */
#include "engine/text/Culture.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {
// Each is one character but several bytes in UTF-8, which is why separators are strings and not
// single chars.
constexpr const char* kNbsp = "\u00A0";
constexpr const char* kNarrowNbsp = "\u202F";
constexpr const char* kApostrophe = "\u2019";

struct Separators {
    const char* tag;  // a language ("pl") or a language and region ("de-CH")
    const char* decimal;
    const char* group;
};

// Languages and regions whose numbers differ from the English "1,234.5". Region rows are found
// before language rows.
constexpr std::array kSeparators = {
    Separators{"de-CH", ".", kApostrophe}, Separators{"de-LI", ".", kApostrophe},
    Separators{"it-CH", ".", kApostrophe}, Separators{"fr-CH", ",", kNarrowNbsp},
    Separators{"de-AT", ",", kNbsp},       Separators{"pt-PT", ",", kNbsp},
    Separators{"es-MX", ".", ","},         Separators{"es-US", ".", ","},
    Separators{"en-ZA", ",", kNbsp},       Separators{"fr-CA", ",", kNbsp},
    Separators{"de", ",", "."},            Separators{"es", ",", "."},
    Separators{"it", ",", "."},            Separators{"pt", ",", "."},
    Separators{"nl", ",", "."},            Separators{"da", ",", "."},
    Separators{"tr", ",", "."},            Separators{"id", ",", "."},
    Separators{"el", ",", "."},            Separators{"ro", ",", "."},
    Separators{"hr", ",", "."},            Separators{"sl", ",", "."},
    Separators{"sr", ",", "."},            Separators{"ca", ",", "."},
    Separators{"vi", ",", "."},            Separators{"is", ",", "."},
    Separators{"pl", ",", kNbsp},          Separators{"ru", ",", kNbsp},
    Separators{"uk", ",", kNbsp},          Separators{"cs", ",", kNbsp},
    Separators{"sk", ",", kNbsp},          Separators{"bg", ",", kNbsp},
    Separators{"hu", ",", kNbsp},          Separators{"fi", ",", kNbsp},
    Separators{"nb", ",", kNbsp},          Separators{"no", ",", kNbsp},
    Separators{"nn", ",", kNbsp},          Separators{"sv", ",", kNbsp},
    Separators{"lt", ",", kNbsp},          Separators{"lv", ",", kNbsp},
    Separators{"et", ",", kNbsp},          Separators{"be", ",", kNbsp},
    Separators{"kk", ",", kNbsp},          Separators{"fr", ",", kNarrowNbsp},
};

// The region alone picks the symbol; the language plays no part.
struct Currency {
    const char* region;
    const char* symbol;
};
constexpr std::array kCurrencies = {
    Currency{"US", "$"},   Currency{"GB", "\u00A3"},  Currency{"PL", "z\u0142"}, Currency{"JP", "\uFFE5"},
    Currency{"KR", "\u20A9"}, Currency{"BR", "R$"},   Currency{"CH", "CHF"},     Currency{"RU", "\u20BD"},
    Currency{"DE", "\u20AC"}, Currency{"FR", "\u20AC"}, Currency{"ES", "\u20AC"}, Currency{"IT", "\u20AC"},
    Currency{"PT", "\u20AC"}, Currency{"NL", "\u20AC"}, Currency{"AT", "\u20AC"}, Currency{"BE", "\u20AC"},
    Currency{"FI", "\u20AC"}, Currency{"IE", "\u20AC"}, Currency{"GR", "\u20AC"},
};

// These helpers handle ASCII by hand, so the C library's locale cannot change what counts as a
// letter.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A variable that is set but empty is passed over like an unset one.
std::optional<std::string> FirstEnv(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (const char* v = std::getenv(n); v && *v) return std::string(v);
    return std::nullopt;
}

struct Cultures {
    Culture current = Culture::Invariant();
    Culture ui = Culture::Invariant();
    bool read = false;
};

Cultures& Device() {
    static Cultures c;
    if (!c.read) {
        // The setters come through here as well, so the environment is read before their value is
        // stored and a later Current() does not overwrite it.
        c.read = true;
        c.current = Culture::FromName(FirstEnv({"LC_ALL", "LC_NUMERIC", "LANG"}).value_or(""));
        c.ui = Culture::FromName(FirstEnv({"LC_ALL", "LC_MESSAGES", "LANG"}).value_or(""));
    }
    return c;
}
}  // namespace

Culture::Culture() = default;

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::Current() { return Device().current; }
const Culture& Culture::CurrentUI() { return Device().ui; }

void Culture::SetCurrent(std::string_view name) { Device().current = FromName(name); }
void Culture::SetCurrentUI(std::string_view name) { Device().ui = FromName(name); }

void Culture::ResetToDevice() {
    // Clearing the flag makes the next call read both cultures again, which also discards values
    // given to the setters.
    Device().read = false;
    Device();
}

Culture Culture::FromName(std::string_view name) {
    // "pl_PL.UTF-8@euro" -> "pl_PL"; "zh-Hans-CN" keeps language and region.
    name = name.substr(0, name.find_first_of(".@"));
    std::string language, region;
    size_t i = 0;
    while (i < name.size() && IsAlpha(name[i])) language += Lower(name[i++]);
    while (i < name.size()) {
        if (name[i] != '_' && name[i] != '-') break;
        ++i;
        std::string part;
        while (i < name.size() && (IsAlpha(name[i]) || IsDigit(name[i]))) part += name[i++];
        // Takes the first part that looks like a region: two characters, or three starting with a
        // digit, as in "es-419". In "zh-Hans-CN" the four-letter "Hans" is skipped and "CN" is
        // taken.
        if (region.empty() && (part.size() == 2 || (part.size() == 3 && IsDigit(part[0])))) {
            for (char& c : part) c = Upper(c);
            region = part;
        }
    }
    Culture c;
    // "C.UTF-8" arrives here as "c". Languages longer than three letters also give the invariant
    // culture.
    if (language.empty() || language == "c" || language == "posix" || language.size() > 3) return c;
    c.language_ = language;
    c.region_ = region;
    c.name_ = region.empty() ? language : language + "-" + region;
    // Named cultures show the infinity sign, while the invariant one keeps the word.
    c.infinity_ = "\u221E";
    c.negativeInfinity_ = "-\u221E";
    // "de-CH" has its own row. "de-DE" has none and falls back to "de". "en-US" matches neither
    // and keeps the "." and "," of the class. A name without a region is already found by the
    // first pass.
    std::string withRegion = c.name_;
    const Separators* found = nullptr;
    for (auto& s : kSeparators)
        if (withRegion == s.tag) found = &s;
    if (!found)
        for (auto& s : kSeparators)
            if (language == s.tag) found = &s;
    if (found) {
        c.decimal_ = found->decimal;
        c.group_ = found->group;
    }
    // "en-PL" gets the Polish symbol; an empty or unlisted region keeps the default sign.
    for (auto& cur : kCurrencies)
        if (region == cur.region) c.currency_ = cur.symbol;
    return c;
}

}  // namespace engine
