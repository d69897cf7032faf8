/*
 * Puts the SDK prefix before each message and passes it to the engine log, unless the flag for its
 * kind is off.
 */
#include "game/services/lurvan/core/Logger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace lurvan {

void Logger::Info(std::string_view message) {
    if (!EnableInfos) return;
    // The message is an argument, not the format string, so braces in it are printed as they are.
    engine::Log::Info(fmt::format("{0} {1}", LurvanSettings::LogPrefix, message));
}

void Logger::Error(std::string_view message) {
    if (!EnableErrors) return;
    engine::Log::Error(fmt::format("{0} {1}", LurvanSettings::LogPrefix, message));
}

}  // namespace lurvan
