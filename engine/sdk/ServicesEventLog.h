#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Where the desktop analytics, attribution and social services put what they report: one JSON
// object per line in a file of the data folder, and, when a collector address is set, each line
// posted there as well. Only the services call it, and only with what the player agreed to share.
class ServicesEventLog {
public:
    static constexpr const char* kFileName = "analytics_events.jsonl";

    // Adds "service" and "time" to the event and writes it.
    static void Append(const std::string& service, nlohmann::json event);
    static void SetCollectorUrl(const std::string& url);
    static const std::string& CollectorUrl();
    // The lines written so far in this data folder (tests and the debug overlay read it).
    static std::string ReadAll();
};

}  // namespace engine
