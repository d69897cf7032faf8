#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend;

// The program's audio backend. Headless runs and tests use the null backend (the default);
// the window program installs the sound-card backend (SdlAudioBackend, in the window library)
// at start.
class Audio {
public:
    static AudioBackend& backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a fresh null backend and returns it (tests read what was played from it).
    static NullAudioBackend& UseNullBackend();
    // Advances the backend once per frame.
    static void Update(float unscaledDeltaTime);
    // Bumped whenever the backend changes, so sources drop voices of an old backend.
    static unsigned generation();
};

}  // namespace engine
