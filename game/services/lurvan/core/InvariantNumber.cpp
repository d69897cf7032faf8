#include "game/services/lurvan/core/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lurvan {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string Quoted(std::string_view text) {
    // Keep messages short when the server sends something huge.
    if (text.size() > 64) return "'" + std::string(text.substr(0, 64)) + "...'";
    return "'" + std::string(text) + "'";
}

template <class Int>
bool ParseInteger(std::string_view text, Int& value, std::string& error, const char* widthName) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        error = "Input " + Quoted(text) + " is not a whole number.";
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            error = "Input " + Quoted(text) + " is not a whole number.";
            return false;
        }
    }
    // Read the magnitude as unsigned so the most negative value still fits.
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1u
                                         : static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (ec != std::errc() || ptr != s.data() + s.size() || magnitude > limit) {
        error = "Input " + Quoted(text) + " is too large or too small for a " + widthName + ".";
        return false;
    }
    if (negative) {
        value = magnitude == limit ? std::numeric_limits<Int>::min() : -static_cast<Int>(magnitude);
    } else {
        value = static_cast<Int>(magnitude);
    }
    return true;
}

}  // namespace

bool InvariantNumber::TryParseInt32(std::string_view text, std::int32_t& value, std::string& error) {
    return ParseInteger<std::int32_t>(text, value, error, "32-bit integer");
}

bool InvariantNumber::TryParseInt64(std::string_view text, std::int64_t& value, std::string& error) {
    return ParseInteger<std::int64_t>(text, value, error, "64-bit integer");
}

bool InvariantNumber::TryParseDouble(std::string_view text, double& value, std::string& error) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool digits = false;
    bool foreign = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') foreign = true;
    }
    if (!digits || foreign || s.front() == '+' || s.front() == '-') {
        error = "Input " + Quoted(text) + " is not a number.";
        return false;
    }
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(parsed))) {
        error = "Input " + Quoted(text) + " is too large or too small for a number.";
        return false;
    }
    if (ec != std::errc() || ptr != s.data() + s.size()) {
        error = "Input " + Quoted(text) + " is not a number.";
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace lurvan
