#pragma once
#include <string>
#include <string_view>

// Numbers kept as texts in the save (prices, tank levels). They are always written with a "."
// decimal point and no grouping, so a save stays the same file whatever the device's language.
class SaveNumber {
public:
    // The shortest text that reads back as exactly v ("2.5", "0.1", "1e+07").
    static std::string Format(float v);
    // Digits with an optional sign, one decimal separator and an exponent; surrounding spaces
    // are allowed, grouping is not: "2,5" never reads as 25.
    static bool TryParse(std::string_view text, float& out, std::string_view decimalSeparator = ".");
    static bool TryParseInt(std::string_view text, int& out);
};
