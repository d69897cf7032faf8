// Sound files come from the assets folder; a broken one must be refused, never read past.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = engine::AudioClip::FromWav(std::span<const std::uint8_t>(data, size), "fuzz");
    if (clip && clip->data()->size() != std::size_t(clip->samples()) * clip->channels()) __builtin_trap();
    return 0;
}
