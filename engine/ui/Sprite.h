#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Asset.h"

namespace engine {

// A picture for the interface, read from a PNG or JPEG under assets/ ("_Sprites/Apple").
// Only its size is read here; the window program uploads the pixels when it draws.
class Sprite : public Asset {
    ENGINE_ASSET(Sprite)
public:
    int width = 0;
    int height = 0;
    std::string file;  // the image file it came from

    // Loaded once; a missing or unreadable picture logs one line (once per path) and gives null.
    static Sprite* Load(std::string_view path);
    // The same, but a picture that cannot be read gives the placeholder, which the window draws
    // magenta so the gap is seen.
    static Sprite* LoadOrPlaceholder(std::string_view path);
    static Sprite* Placeholder();
    bool isPlaceholder() const { return file.empty(); }
};

}  // namespace engine
