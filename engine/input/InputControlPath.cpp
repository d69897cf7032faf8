/*
 * Splits a control path at its first closing bracket and refuses an empty layout or control name.
 */
#include "engine/input/InputControlPath.h"

namespace engine {

std::optional<InputControlPath> InputControlPath::Parse(std::string_view path) {
    if (path.size() < 4 || path.front() != '<') return std::nullopt;
    const auto close = path.find('>');
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    if (close + 1 >= path.size() || path[close + 1] != '/') return std::nullopt;
    InputControlPath out;
    // In "<Mouse>/delta" the bracket closes at 6, so the layout is five characters from index 1
    // and the control starts at 8.
    out.layout = std::string(path.substr(1, close - 1));
    out.control = std::string(path.substr(close + 2));
    if (out.control.empty() || out.control.back() == '/') return std::nullopt;
    return out;
}

}  // namespace engine
