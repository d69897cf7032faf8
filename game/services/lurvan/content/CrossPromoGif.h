#pragma once
#include <memory>
#include <vector>

#include "engine/image/Image.h"

namespace lurvan {

// An animated promotion picture: its size and its frames with how long each shows.
struct CrossPromoGif {
    struct Frame {
        std::shared_ptr<engine::Image> Texture;
        float Duration = 0.f;
    };
    int Width = 0;
    int Height = 0;
    std::vector<Frame> Frames;
};

}  // namespace lurvan
