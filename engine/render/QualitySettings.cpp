/*
 * Keeps the quality level names and the current index in one function-local static, built on first
 * use and shared by all the accessors through S().
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
    // Two levels: 0 for phones that need the lower resolution, 1 for everything else.
    std::vector<std::string> names{"Low", "High"};
    int current = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return S().names; }
int QualitySettings::GetQualityLevel() { return S().current; }

void QualitySettings::SetQualityLevel(int index, bool) {
    int last = count() - 1;
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs; with two levels, 5
    // becomes 1 and -3 becomes 0.
    int clamped = std::clamp(index, 0, std::max(last, 0));
    if (clamped != index)
        Log::Warning("Quality level " + std::to_string(index) + " does not exist; using " + std::to_string(clamped));
    S().current = clamped;
}

float QualitySettings::renderScale() { return count() > 1 && S().current == 0 ? 0.5f : 1.f; }

void QualitySettings::SetNames(std::vector<std::string> levelNames) {
    if (levelNames.empty()) levelNames.push_back("Default");
    S().names = std::move(levelNames);
    // count() already sees the new names, so level 3 becomes 1 when two names replace four.
    S().current = std::clamp(S().current, 0, count() - 1);
}

}  // namespace engine
