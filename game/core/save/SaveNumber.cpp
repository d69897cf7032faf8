/*
 * Turns numbers into locale-independent text and parses such text strictly. Parsing trims spaces
 * and tabs, drops one leading plus and then requires the whole remainder to be a number; the
 * output is set only on success. For floats, another decimal separator is first rewritten to a
 * point, since from_chars knows no other.
 */
#include "game/core/save/SaveNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::string SaveNumber::Format(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool SaveNumber::TryParse(std::string_view text, float& out, std::string_view decimalSeparator) {
    text = Trim(text);
    if (text.empty()) return false;
    // An empty separator would match at each position below and advance by nothing, so the loop
    // would never end.
    if (decimalSeparator.empty()) return false;
    std::string s;
    if (decimalSeparator == ".") {
        s.assign(text);
    } else {
        // A "." in a text meant for a comma device is grouping, which is refused.
        if (text.find('.') != std::string_view::npos) return false;
        s.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            // With "," as separator "2,5" becomes "2.5", while "1,234,5" becomes "1.234.5", where
            // parsing stops at the second point and is refused.
            if (text.substr(i, decimalSeparator.size()) == decimalSeparator) {
                s.push_back('.');
                i += decimalSeparator.size();
            } else {
                s.push_back(text[i++]);
            }
        }
    }
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (*first == '+') ++first;
    if (first == last) return false;
    float v = 0;
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    // Stopping short of last means trailing characters, as in "12a". from_chars also accepts "inf"
    // and "nan", hence the finite check.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool SaveNumber::TryParseInt(std::string_view text, int& out) {
    text = Trim(text);
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    if (first == last) return false;
    int v = 0;
    auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || res.ptr != last) return false;
    out = v;
    return true;
}
