#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A decoded picture in memory: 8-bit RGBA rows, top row first. The renderer uploads it as a
// texture when it needs to draw it.
class Image {
public:
    // Largest side accepted; bigger pictures are refused before any pixel memory is taken.
    static constexpr int MaxDimension = 8192;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    // PNG, JPEG, BMP, GIF (first frame) and the like. None for bytes that are not a whole,
    // readable picture of a sane size.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
    // True when Decode would accept the header (size and format) without decoding the pixels.
    static bool Probe(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
