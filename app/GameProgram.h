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

    // The program itself ends its process as soon as a headless quit is on disk, without taking
    // the world and the engine's tables apart: freeing thousands of objects at exit is work no one
    // sees. A run inside another process (the tests) keeps the whole teardown.
    void SetEndProcessOnQuit(bool end) { endProcessOnQuit_ = end; }
    // After the quit frame: every save and preference the quit asked for is put on disk, then the
    // process ends with `code` when SetEndProcessOnQuit is on; otherwise returns `code`.
    int FinishQuit(int code);

    // Where the window module is looked for: beside the program, then in the build tree.
    static std::vector<std::string> WindowModuleCandidates();

private:
    // Loads the window module (SDL2, OpenGL, ImGui live only there) and runs the window loop;
    // runs headless, after one line on stderr, when the module cannot be loaded.
    int RunWindow();
    ProgramOptions options_;
    bool endProcessOnQuit_ = false;
};
