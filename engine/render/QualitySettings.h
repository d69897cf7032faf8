#pragma once
#include <string>
#include <vector>

namespace engine {

// The graphics quality levels: named, ordered from lowest, one of them current.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int count() { return static_cast<int>(names().size()); }
    static int GetQualityLevel();
    // An index outside the levels is brought to the nearest level, with a log line.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Replaces the levels (project settings); the current level is kept within them.
    static void SetNames(std::vector<std::string> levelNames);
};

}  // namespace engine
