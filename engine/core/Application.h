#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

class World;

// Program-wide state the game reads (frame rate target, focus, quitting) and the focus and quit
// steps of the program's loop.
class Application {
public:
    static inline int targetFrameRate = -1;
    static inline bool isFocused = true;
    // True when running without a window (headless program and tests).
    static inline bool isBatchMode = true;

    // Asks the program to quit at the end of the frame.
    static void Quit();
    static bool IsQuitting();
    static void ResetQuit();

    // Delivers a focus change to every component of the world (once per change).
    static void SetFocus(World& world, bool focused);
    // The program was sent to the background (window minimised) or came back; raised once per change.
    static inline Event<bool> OnApplicationPause;
    static inline bool isPaused = false;
    static void SetPaused(bool paused);

    // The quit step: focus loss reaches every component first, as when a phone sends the game away.
    static void Shutdown(World& world);
};

}  // namespace engine
