#pragma once
#include <string>
#include <vector>

#include "ProgramOptions.h"

namespace engine {
class World;
}


// Sets up the engine for one run, loads the scene and drives the frame loop, in a window or
// headless. Quitting delivers focus loss to every component before the program exits.
class GameProgram {
public:
    explicit GameProgram(ProgramOptions options) : options_(std::move(options)) {}
    // Exit code: 0 on a normal quit, 1 on a load error (after one line on stderr).
    int Run();

    // The pieces the window module drives (app/window/WindowProgram.cpp).
    int RunHeadless();
    // Seeds the run, sets the time scale and loads the scene; prints the load error on failure.
    bool StartScene(engine::World& world);
    const ProgramOptions& options() const { return options_; }

    // Where the window module is looked for: beside the program, then in the build tree.
    static std::vector<std::string> WindowModuleCandidates();

private:
    // Loads the window module (SDL2, OpenGL, ImGui live only there) and runs the window loop;
    // runs headless, after one line on stderr, when the module cannot be loaded.
    int RunWindow();
    ProgramOptions options_;
};
