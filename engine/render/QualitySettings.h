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
    // The share of the screen's resolution the 3D scene is drawn at on the current level (the
    // interface always draws at full resolution): 0.5 on the lowest of several levels, else 1.
    static float renderScale();
};

}  // namespace engine
