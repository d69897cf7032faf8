/*
 * The content kinds and their texts; a value outside the enum also reads "Unknown".
 */
#pragma once
#include <string_view>

namespace lurvan {

// The cache file stores these numbers, so existing ones must not change.
enum class ContentType : int { Unknown = 0, Image = 1, Gif = 2, Video = 3 };

inline std::string_view ToString(ContentType type) {
    switch (type) {
        case ContentType::Image: return "Image";
        case ContentType::Gif: return "Gif";
        case ContentType::Video: return "Video";
        default: return "Unknown";
    }
}

}  // namespace lurvan
