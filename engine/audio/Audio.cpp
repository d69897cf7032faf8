/*
 * Holds the one audio backend shared by the whole process and forwards updates to it. A null
 * backend is created on first use if none was set; only an explicit replacement raises the
 * generation.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    unsigned generation = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

AudioBackend& Audio::backend() {
    auto& s = S();
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is destroyed here, which invalidates references obtained earlier.
    S().backend = std::move(backend);
    ++S().generation;
}

NullAudioBackend& Audio::UseNullBackend() {
    auto b = std::make_unique<NullAudioBackend>();
    NullAudioBackend& ref = *b;
    SetBackend(std::move(b));
    return ref;
}

void Audio::Update(float dt) { backend().Update(dt); }

unsigned Audio::generation() { return S().generation; }

}  // namespace engine
