#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace engine {

// Which parts a number text may have when it is parsed (the familiar flag values).
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    Integer = 1 | 2 | 4,
    Number = 1 | 2 | 4 | 8 | 32 | 64,
    Float = 1 | 2 | 4 | 32 | 128,
    Any = 511,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// Number texts with the familiar format strings, in a given culture.
//
// Formats: custom patterns of '0' (digit or zero), '#' (digit if any), '.', ',' (groups between
// placeholders, division by 1000 right before the point), '%', quoted or backslash-escaped
// literals, and up to three ';' sections (positive;negative;zero); standard formats "F<n>",
// "N<n>", "E<n>", "G<n>", "R" and, for integers, "D<n>". Custom patterns round half away from
// zero after reducing a float to 7 and a double to 15 significant digits, so 2.675f with "0.00"
// gives "2.68". A negative value that rounds to zero prints without its sign. An unknown format
// is logged once and the general form is used.
class NumberFormat {
public:
    static std::string Format(double value, std::string_view format, const Culture& culture);
    static std::string Format(float value, std::string_view format, const Culture& culture);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static std::string Format(T value, std::string_view format, const Culture& culture) {
        bool negative = false;
        if constexpr (std::is_signed_v<T>) negative = value < 0;
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return FormatInteger(negative, magnitude, format, culture);
    }

    // The shortest text that reads back as the same value: 2.99f -> "2.99", 3 -> "3",
    // 1e-5f -> "1E-05", 1e10f -> "1E+10".
    static std::string General(float value, const Culture& culture);
    static std::string General(double value, const Culture& culture);

    // Whole text must be a number in the given styles; nothing is written to `out` on failure.
    // Out-of-range floats give the infinities; out-of-range integers fail. A text with a decimal
    // point parses as an integer only when its fraction is zero ("5.00").
    static bool TryParseFloat(std::string_view text, const Culture& culture, float& out,
                              NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);
    static bool TryParseDouble(std::string_view text, const Culture& culture, double& out,
                               NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);
    static bool TryParseInt(std::string_view text, const Culture& culture, int& out,
                            NumberStyles styles = NumberStyles::Integer);
    static bool TryParseInt64(std::string_view text, const Culture& culture, std::int64_t& out,
                              NumberStyles styles = NumberStyles::Integer);

private:
    static std::string FormatInteger(bool negative, std::uint64_t magnitude, std::string_view format,
                                     const Culture& culture);
};

}  // namespace engine
