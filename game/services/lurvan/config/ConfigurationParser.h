#pragma once
#include <memory>
#include <string_view>

#include "game/services/lurvan/config/Configuration.h"
#include "game/services/lurvan/config/ConfigurationJson.h"
#include "game/services/lurvan/config/ContentType.h"

namespace lurvan {

// Turns the document's texts into the typed configuration. Numbers are read in the invariant
// culture whatever the device's language.
class ConfigurationParser {
public:
    // `configuration` is replaced by the new record before any field is converted, so a failed
    // parse leaves what was read up to the failure there.
    static bool Parse(const ConfigurationJson& document, std::shared_ptr<Configuration>& configuration);
    static ContentType ParseContentType(std::string_view text);
};

}  // namespace lurvan
