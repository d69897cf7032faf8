#pragma once
#include <cstdint>
#include <string>

#include "game/services/lurvan/config/ContentType.h"

namespace lurvan {

// One file listed by the configuration's content table.
struct ContentEntry {
    std::string Name;  // the asset id
    ContentType Type = ContentType::Unknown;
    std::string FilePath;  // relative to the content server
    std::int64_t ValidTo = 0;  // Unix seconds UTC; 0 = no expiry
    std::int32_t Limit = 0;
    std::string Url;
    std::int64_t MetaTimestamp = 0;
    std::int64_t FileTimestamp = 0;
};

}  // namespace lurvan
