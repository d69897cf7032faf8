#pragma once
#include <string>
#include <string_view>

namespace engine {

// The number conventions of a language and region: decimal and group separators, signs and the
// names of the special values. Saved data always uses Invariant(); what the player reads may use
// the device culture, Current(), taken from the OS locale (LC_ALL, then LC_NUMERIC, then LANG).
// Nothing here touches the C library's global locale.
class Culture {
public:
    // "." decimal point, "," groups, "Infinity" / "NaN"; the culture of saved files.
    static const Culture& Invariant();
    // The device culture for numbers.
    static const Culture& Current();
    // The device culture for texts (LC_ALL, then LC_MESSAGES, then LANG): its Language() is the
    // system language.
    static const Culture& CurrentUI();
    // Accept OS locale names ("pl_PL.UTF-8") and tags ("pl-PL", "pl"); "", "C" and "POSIX" mean
    // the invariant culture. Tests use these to play a device.
    static void SetCurrent(std::string_view name);
    static void SetCurrentUI(std::string_view name);
    // Reads the OS locale again for both.
    static void ResetToDevice();

    static Culture FromName(std::string_view name);

    bool IsInvariant() const { return name_.empty(); }
    // "pl-PL", "en", or "" for the invariant culture.
    const std::string& Name() const { return name_; }
    // Lower-case language code ("pl"), "" for the invariant culture.
    const std::string& Language() const { return language_; }
    // Upper-case region code ("PL"), possibly empty.
    const std::string& Region() const { return region_; }

    const std::string& DecimalSeparator() const { return decimal_; }
    const std::string& GroupSeparator() const { return group_; }
    const std::string& NegativeSign() const { return negative_; }
    const std::string& PositiveSign() const { return positive_; }
    const std::string& CurrencySymbol() const { return currency_; }
    const std::string& PercentSymbol() const { return percent_; }
    const std::string& NaNSymbol() const { return nan_; }
    const std::string& PositiveInfinitySymbol() const { return infinity_; }
    const std::string& NegativeInfinitySymbol() const { return negativeInfinity_; }

private:
    Culture();

    std::string name_, language_, region_;
    std::string decimal_ = ".", group_ = ",", negative_ = "-", positive_ = "+";
    std::string currency_ = "\u00A4", percent_ = "%";
    std::string nan_ = "NaN", infinity_ = "Infinity", negativeInfinity_ = "-Infinity";
};

}  // namespace engine
