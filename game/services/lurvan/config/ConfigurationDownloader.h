#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/services/lurvan/config/ConfigurationJson.h"
#include "game/services/lurvan/core/LurvanDataDownloader.h"

namespace lurvan {

// Fetches the configuration document once per start-up, falling back to the stored backup.
class ConfigurationDownloader {
public:
    struct DownloadConfigResult {
        bool Success = false;
        ConfigurationJson Document;  // all empty when Success is false
    };

    static inline engine::Event<const DownloadConfigResult&> OnDownloadConfigCompleted;

    static void Download(const std::string& appKey);
    static void DownloadFromUrl(const std::string& url);
    // Reads the text into a document. Only a document that also parses into a configuration is
    // accepted, and only an accepted one becomes the backup (when doBackup is set).
    static bool LoadJson(const std::string& text, bool doBackup, ConfigurationJson& document);

    // Forgets the listener of an attempt in progress (a new run).
    static void ResetState();

private:
    static void OnDownloadCompleted(const LurvanDataDownloader::DownloadedData& data);
};

}  // namespace lurvan
