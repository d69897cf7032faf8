#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The consent screen's own texts: a small comma-separated table with one column per language
// (header row of language names such as "English", "Polish"), one key per later row. The language
// is the one the player picked in the game when it is one of the nine known locales, else the
// system language; a text missing in that language falls back to English.
class GDPRLocalization {
public:
    struct LocalizedString {
        std::string StringKey;
        std::map<std::string, std::string> LocalizedValues;  // language name -> text
    };

    explicit GDPRLocalization(bool areDebugMessagesEnabled);

    // `csv` empty (no table set): logs an error (with debug messages on) and loads nothing.
    void LoadLocalization(const std::optional<std::string>& csv, const std::string& gameName);
    // The system language, replaced by the stored in-game locale when that is a known one.
    void DetermineLanguage();
    std::string GetLocalizedString(const std::string& key) const;
    std::string GetAppropriateLanguage(const std::string& language) const;

    // Table parsing, one step each.
    std::vector<std::vector<std::string>> LoadCSV(const std::string& csv, const std::string& gameName) const;
    static std::vector<std::string> SplitElements(const std::string& line, const std::string& gameName);
    static bool IsQuoteEnded(const std::string& text);
    static std::string GetCorrectedString(const std::string& cell, const std::string& gameName);

    const std::string& CurrentLanguage() const { return currentLanguage; }
    const std::vector<LocalizedString>& LocalizedStrings() const { return _localizedStrings; }
    const std::vector<std::string>& AvailableLocalizationLanguages() const { return _avaliableLocalizationLanguages; }

    // Pairwise: a locale code and the system language it stands for.
    std::array<std::string, 9> availableLanguages;
    std::array<std::string, 9> locales;

private:
    void SetAvaliableLanguages(const std::vector<std::string>& header, size_t columns);

    std::string currentLanguage = "English";
    std::vector<LocalizedString> _localizedStrings;
    std::vector<std::string> _avaliableLocalizationLanguages;
    bool _areDebugMessagesEnabled = false;
};
