#pragma once
#include <string_view>

namespace lurvan {

// The SDK's log lines: every line carries the SDK prefix and can be muted by kind.
class Logger {
public:
    static inline bool EnableInfos = true;
    static inline bool EnableErrors = true;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace lurvan
