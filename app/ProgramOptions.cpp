/*
 * Turns the command line into ProgramOptions, walking the arguments once from left to right. An
 * option with a value takes the next argument whatever it looks like, so "--data-dir --headless"
 * names a folder "--headless". The first bad argument ends the walk with an error text, and the
 * fields set before it keep their new values. A repeated option overwrites the earlier one.
 */
#include "ProgramOptions.h"

#include <charconv>
#include <cmath>

namespace {
// The whole string must be one finite number: "30s" stops before the end and fails, as do "",
// "inf" and "nan".
bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

const char* ProgramOptions::Usage() {
    return "usage: supermarket [--headless] [--data-dir DIR] [--seconds N] [--seed N] [--scene PATH]\n"
           "                   [--time-scale X] [--consent accept|decline] [--screenshot FILE.png]\n";
}

std::optional<std::string> ProgramOptions::Parse(const std::vector<std::string>& args, ProgramOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then lands on the next option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return "--data-dir needs a folder";
            o.dataDir = v;
        } else if (a == "--seconds") {
            double d = 0;
            if (!value(v) || !ParseDouble(v, d) || d < 0) return "--seconds needs a number of game seconds (0 or more)";
            o.seconds = d;
        } else if (a == "--seed") {
            double d = 0;
            // Read as a double, so "1e3" is seed 1000; the range check comes before the cast
            // because an out-of-range conversion to unsigned is undefined.
            if (!value(v) || !ParseDouble(v, d) || d < 0 || d > 4294967295.0 || d != std::floor(d))
                return "--seed needs a whole number";
            o.seed = static_cast<unsigned>(d);
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return "--scene needs a scene path";
            o.scene = v;
        } else if (a == "--time-scale") {
            double d = 0;
            if (!value(v) || !ParseDouble(v, d) || d <= 0 || d > 100) return "--time-scale needs a number above 0 and at most 100";
            o.timeScale = static_cast<float>(d);
        } else if (a == "--consent") {
            if (!value(v) || (v != "accept" && v != "decline")) return "--consent needs accept or decline";
            o.consent = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "--screenshot needs a file name";
            o.screenshot = v;
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}
