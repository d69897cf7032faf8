/*
 * Converts system clock times to whole Unix seconds in 32 bits.
 */
#include "game/services/lurvan/core/TimeUtils.h"

namespace lurvan {

std::int32_t TimeUtils::NowSeconds() { return ToUnixSeconds(std::chrono::system_clock::now()); }

std::int32_t TimeUtils::ToUnixSeconds(std::chrono::system_clock::time_point when) {
    // The cast cuts toward zero: 1.9 seconds becomes 1.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace lurvan
