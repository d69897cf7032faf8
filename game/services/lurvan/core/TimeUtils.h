#pragma once
#include <chrono>
#include <cstdint>

namespace lurvan {

class TimeUtils {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC (fraction dropped), as the server writes expiry times.
    static std::int32_t NowSeconds();
    static std::int32_t ToUnixSeconds(std::chrono::system_clock::time_point when);
};

}  // namespace lurvan
