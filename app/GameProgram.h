#pragma once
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

private:
    int RunHeadless();
    int RunWindow();
    // Seeds the run, sets the time scale and loads the scene; prints the load error on failure.
    bool StartScene(engine::World& world);
    ProgramOptions options_;
};
