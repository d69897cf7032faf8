#pragma once
#include <optional>
#include <string>
#include <vector>

// The program's command line.
struct ProgramOptions {
    bool headless = false;
    std::string dataDir;                  // empty: the default persistent folder
    std::optional<double> seconds;        // game seconds to run, then quit
    unsigned seed = 1;
    std::string scene = "Scenes/Main.scene.json";
    float timeScale = 1.f;
    std::string consent;                  // "accept", "decline" or empty
    std::string screenshot;               // window mode: write a PNG of the first frames and quit
    bool help = false;

    // Returns an error text for a bad command line.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, ProgramOptions& out);
    static const char* Usage();
};
