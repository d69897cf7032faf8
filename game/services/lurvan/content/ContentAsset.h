#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/lurvan/config/ContentType.h"

namespace lurvan {

// The cached form of a content entry: its file's bytes and its promotion details.
struct ContentAsset {
    std::string Id;
    ContentType Type = ContentType::Unknown;
    std::string FilePath;
    std::optional<std::vector<std::uint8_t>> Bytes;  // none for videos
    std::int64_t FileTimestamp = 0;
    std::int64_t MetaTimestamp = 0;
    std::string TargetUrl;
    std::int32_t ShowLimit = 0;
    std::int64_t ValidTo = 0;

    friend bool operator==(const ContentAsset&, const ContentAsset&) = default;
};

}  // namespace lurvan
