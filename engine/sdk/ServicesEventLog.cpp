/*
 * Turns each reported event into one line of JSON, appends it to the log file and, if a collector
 * address is set and a world is running, posts the same line there. The file is written first, and
 * a failed write is logged without stopping the post.
 */
#include "engine/sdk/ServicesEventLog.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {
std::string collectorUrl;
}

void ServicesEventLog::SetCollectorUrl(const std::string& url) { collectorUrl = url; }
const std::string& ServicesEventLog::CollectorUrl() { return collectorUrl; }

void ServicesEventLog::Append(const std::string& service, nlohmann::json event) {
    // These two fields replace any of the same name that the caller put in. The time is in
    // milliseconds since the Unix epoch.
    event["service"] = service;
    event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Without an indent dump gives a single line, and line breaks inside texts are escaped, so one
    // event stays one line.
    const std::string line = event.dump();
    const auto path = Storage::Resolve(kFileName);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out || !(out << line << '\n')) Log::Error("Could not write the analytics event log: " + path.string());
    if (!collectorUrl.empty() && World::Current()) {
        // Fire and forget: a collector that is down must not hold the game up; the file keeps the event.
        HttpOptions options;
        options.connectTimeoutSeconds = 5.0;
        options.totalTimeoutSeconds = 10.0;
        options.maxBodyBytes = 64 * 1024;
        World::Current()->GetSystem<HttpSystem>().Client().Post(collectorUrl, line, "application/json", options);
    }
}

std::string ServicesEventLog::ReadAll() {
    std::string text;
    Storage::ReadFile(kFileName, text);
    return text;
}

}  // namespace engine
