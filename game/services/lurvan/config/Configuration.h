#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/lurvan/config/AdsNetworkInfo.h"
#include "game/services/lurvan/config/ContentEntry.h"
#include "game/services/lurvan/config/MetadataEntry.h"

namespace lurvan {

// The remote configuration as the SDK uses it. A table that was never reached by the parser is
// none; a table missing from the document is empty.
class Configuration {
public:
    std::string ApplicationKey;
    std::int64_t ConfigurationTimestamp = 0;
    std::int64_t AdsNetworksTimestamp = 0;
    std::int64_t ContentTimestamp = 0;
    std::int64_t MetadataTimestamp = 0;
    std::vector<AdsNetworkInfo> AdsNetworks;
    std::optional<std::vector<ContentEntry>> Content;
    std::optional<std::vector<MetadataEntry>> Metadata;
};

}  // namespace lurvan
