// Feeds the services SDK's two readers of outside bytes: the configuration document (first byte
// even) and the content cache file (first byte odd). Neither may crash, hang or read out of
// bounds, and a cache file that reads must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "game/services/lurvan/config/ConfigurationJson.h"
#include "game/services/lurvan/config/ConfigurationParser.h"
#include "game/services/lurvan/content/ContentCacheFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        lurvan::ConfigurationJson document;
        std::string error;
        if (lurvan::ConfigurationJson::Read(input, document, error)) {
            std::shared_ptr<lurvan::Configuration> configuration;
            lurvan::ConfigurationParser::Parse(document, configuration);
            (void)document.ToPrettyText();
        }
    } else {
        std::vector<lurvan::ContentAsset> assets;
        std::string error;
        if (lurvan::ContentCacheFile::Read(input, assets, error) == lurvan::ContentCacheFile::ReadResult::Ok) {
            if (lurvan::ContentCacheFile::Write(assets) != input) __builtin_trap();
        }
    }
    return 0;
}
