#include <cstdio>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "HeapPages.h"
#include "ProgramOptions.h"

// Before the game's own static registration allocates (the program's constructors of a higher
// number run after this one).
__attribute__((constructor(101))) static void HeapInLargePages() { HeapPages::UseLargePages(); }

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ProgramOptions options;
    if (auto error = ProgramOptions::Parse(args, options)) {
        std::fprintf(stderr, "supermarket: %s\n%s", error->c_str(), ProgramOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(ProgramOptions::Usage(), stdout);
        return 0;
    }
    GameProgram program(options);
    program.SetEndProcessOnQuit(true);
    return program.Run();
}
