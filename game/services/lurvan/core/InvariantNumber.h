#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lurvan {

// Number conversions for texts that come from the server. They never depend on the device's
// language: "0.5" must mean one half on a phone set to a comma-decimal language too.
// Integers: optional white space around, an optional leading sign, decimal digits only.
// Decimals: the same with an optional '.' fraction and exponent; never NaN or infinity.
// On failure the result is false and `error` says why.
class InvariantNumber {
public:
    static bool TryParseInt32(std::string_view text, std::int32_t& value, std::string& error);
    static bool TryParseInt64(std::string_view text, std::int64_t& value, std::string& error);
    static bool TryParseDouble(std::string_view text, double& value, std::string& error);
};

}  // namespace lurvan
