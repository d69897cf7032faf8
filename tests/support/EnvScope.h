/*
 * Each Set notes the variable's previous value, or its absence, before changing it, and the
 * destructor undoes those notes.
 */
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

// Sets or clears environment variables for one test and restores them afterwards.
class EnvScope {
public:
    EnvScope() = default;
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;
    ~EnvScope() {
        // Newest first, so a variable set twice ends at its original value: from a to b to c, it
        // goes back to b, then a.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = getenv(name.c_str());
        // Copied before the change, as setenv may invalidate the pointer from getenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
