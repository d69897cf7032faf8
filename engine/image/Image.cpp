/*
 * Checks and decodes pictures held in memory with stb_image. Probe reads just the header, and
 * Decode runs it first so that an oversized picture is refused before its pixels are unpacked. The
 * decoder's buffer is copied into the Image and released, so the result owns its memory.
 */
#include "engine/image/Image.h"

#include <climits>

// Private copy of the decoder: its functions stay local to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool Image::Probe(std::span<const std::uint8_t> bytes) {
    // stb_image takes the length as an int, so a longer buffer would not survive the casts.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return false;
    return w > 0 && h > 0 && w <= MaxDimension && h <= MaxDimension;
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    if (!Probe(bytes)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the picture holds; channels still receives the picture's
    // own count, so the size below uses 4.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
