#pragma once
#include "engine/core/WorldSystem.h"

namespace engine {

// Advances the audio backend once per frame on real time (clips end on time headless too).
class AudioSystem : public WorldSystem {
public:
    void Update(float) override;
};

}  // namespace engine
