#pragma once
#include <string>
#include <string_view>

namespace lurvan {

// The last accepted configuration document, kept in the stored preferences for runs without a
// connection.
class ConfigurationBackup {
public:
    static void SubmitConfig(std::string_view text);
    // Empty when nothing was ever stored.
    static std::string GetLastSavedConfig();
};

}  // namespace lurvan
