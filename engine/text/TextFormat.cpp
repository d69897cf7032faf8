/*
 * Fills "{...}" placeholders in a format string with ready-made texts, looked up by list index or
 * by map key. Both public methods only supply a lookup, and Compose does the scanning in one
 * left-to-right pass. Inserted values are not scanned again, so braces inside an argument come out
 * as they are. Malformed or unresolved placeholders stay visible in the output and are logged
 * through Report, whose set of seen formats is shared by all calls.
 */
#include "engine/text/TextFormat.h"

#include <charconv>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value for a placeholder's name, or nothing when there is none.
using Lookup = std::function<const std::string*(std::string_view name)>;

// The format text alone is the key, so a second, different problem in the same format is not
// logged. Once the set holds 513 formats, nothing more is logged, which bounds its memory.
void Report(std::string_view format, std::string_view problem) {
    static std::set<std::string, std::less<>> reported;
    if (reported.size() > 512 || !reported.emplace(format).second) return;
    Log::Warning("Text format \"" + std::string(format) + "\": " + std::string(problem));
}

// Applies ",width" (negative = left-aligned). Widths beyond a sane size are ignored.
bool Pad(std::string_view alignment, std::string& value) {
    int width = 0;
    std::string_view digits = alignment;
    bool left = false;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '-') {
        left = true;
        digits.remove_prefix(1);
    }
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    // The end-pointer check rejects trailing characters, so "5x" fails rather than counting as 5.
    // On failure the value is left unpadded.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || width > 10000) return false;
    // Widths count characters, not bytes.
    size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" with
    // width 3 gets two spaces.
    for (unsigned char ch : value)
        if ((ch & 0xC0) != 0x80) ++chars;
    if (chars < static_cast<size_t>(width)) {
        std::string fill(static_cast<size_t>(width) - chars, ' ');
        value = left ? value + fill : fill + value;
    }
    return true;
}

std::string Compose(std::string_view format, const Lookup& lookup) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            else Report(format, "a lone '}'");
            out += '}';
            continue;
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i + 1);
        size_t nextOpen = format.find('{', i + 1);
        // Another '{' before the '}' means this one was never closed. Only this brace is copied,
        // so "{a{0}" still fills in {0}.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            Report(format, "a '{' without its '}'");
            out += '{';
            continue;
        }
        std::string_view inside = format.substr(i + 1, close - i - 1);
        std::string_view whole = format.substr(i, close - i + 1);
        i = close;
        // "{name,alignment:format}"; a format part is ignored, the values are texts already.
        std::string_view name = inside.substr(0, inside.find_first_of(",:"));
        std::string_view alignment;
        // A comma counts only directly after the name: in "{0:#,0}" it sits at index 3 while the
        // name has length 1, so it belongs to the format part.
        if (size_t comma = inside.find(','); comma != std::string_view::npos && comma == name.size())
            alignment = inside.substr(comma + 1, inside.find(':', comma) - comma - 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        const std::string* value = name.empty() ? nullptr : lookup(name);
        if (!value) {
            Report(format, "no value for " + std::string(whole));
            out += whole;
            continue;
        }
        std::string text = *value;
        if (!alignment.empty() && !Pad(alignment, text)) {
            Report(format, "bad width in " + std::string(whole));
            out += whole;
            continue;
        }
        out += text;
    }
    return out;
}

}  // namespace

std::string TextFormat::Positional(std::string_view format, const std::vector<std::string>& args) {
    return Compose(format, [&](std::string_view name) -> const std::string* {
        size_t index = 0;
        auto r = std::from_chars(name.data(), name.data() + name.size(), index);
        // Parsing must consume the whole name, so "1a" and "-1" find no value. The returned
        // pointer refers into args, which outlives the Compose call.
        if (r.ec != std::errc() || r.ptr != name.data() + name.size() || index >= args.size()) return nullptr;
        return &args[index];
    });
}

std::string TextFormat::Named(std::string_view format, const std::map<std::string, std::string>& args) {
    return Compose(format, [&](std::string_view name) -> const std::string* {
        auto it = args.find(std::string(name));
        return it == args.end() ? nullptr : &it->second;
    });
}

}  // namespace engine
