/*
 * Converts server text to numbers with the engine's invariant culture and turns each failure into
 * a readable message. Both integer widths share one template, which picks the engine parser by
 * size, while decimals take their own path with an extra check for finite values. The output value
 * is written only on success, so a caller's default survives a failed parse.
 */
#include "game/services/lurvan/core/InvariantNumber.h"

#include <cmath>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace lurvan {
namespace {

// The 64 counts bytes of the input; quotes and dots come on top.
std::string Quoted(std::string_view text) {
    // Keep messages short when the server sends something huge.
    const bool cut = text.size() > 64;
    std::string out = "'";
    out += cut ? text.substr(0, 64) : text;
    out += cut ? "...'" : "'";
    return out;
}

// Tells a malformed text from one that is well formed but does not fit.
bool LooksLikeWholeNumber(std::string_view text) {
    // Needs at least one digit, so an empty text, blanks or a lone sign count as malformed.
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c != ' ' && c != '+' && c != '-' && !(c >= '\t' && c <= '\r')) return false;
    }
    return digits;
}

// The width is chosen at compile time so that the engine parser itself applies the range.
// "3000000000" is above 2147483647 and fails as 32-bit, yet parses as 64-bit.
template <class Int>
bool ParseInteger(std::string_view text, Int& value, std::string& error, const char* widthName) {
    Int parsed = 0;
    bool ok = false;
    if constexpr (sizeof(Int) == 4) {
        int v = 0;
        ok = engine::NumberFormat::TryParseInt(text, engine::Culture::Invariant(), v, engine::NumberStyles::Integer);
        parsed = v;
    } else {
        std::int64_t v = 0;
        ok = engine::NumberFormat::TryParseInt64(text, engine::Culture::Invariant(), v, engine::NumberStyles::Integer);
        parsed = v;
    }
    if (ok) {
        value = parsed;
        return true;
    }
    // "99999999999" as 32-bit is reported as too large or too small, "12a" as not a whole number.
    error = LooksLikeWholeNumber(text) ? "Input " + Quoted(text) + " is too large or too small for a " + widthName + "."
                                       : "Input " + Quoted(text) + " is not a whole number.";
    return false;
}

}  // namespace

bool InvariantNumber::TryParseInt32(std::string_view text, std::int32_t& value, std::string& error) {
    return ParseInteger<std::int32_t>(text, value, error, "32-bit integer");
}

bool InvariantNumber::TryParseInt64(std::string_view text, std::int64_t& value, std::string& error) {
    return ParseInteger<std::int64_t>(text, value, error, "64-bit integer");
}

bool InvariantNumber::TryParseDouble(std::string_view text, double& value, std::string& error) {
    double parsed = 0;
    if (!engine::NumberFormat::TryParseDouble(text, engine::Culture::Invariant(), parsed, engine::NumberStyles::Float)) {
        error = "Input " + Quoted(text) + " is not a number.";
        return false;
    }
    // A weight of infinity or NaN would break every weighted pick of its ad type.
    if (!std::isfinite(parsed)) {
        error = "Input " + Quoted(text) + " is too large or too small for a number.";
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace lurvan
