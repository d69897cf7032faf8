#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"
#include "engine/storage/Storage.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console only shows warnings and errors.
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
    // The project's layer names, as the program loads them.
    std::string layersError;
    if (!engine::LayerSettings::Load(layersError)) {
        std::fprintf(stderr, "%s\n", layersError.c_str());
        return 1;
    }
    // No test may touch the player's real saves and preferences: by default everything a test
    // stores goes to a folder of this test process.
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("supermarket-tests-" + std::to_string(::getpid()));
    engine::Storage::SetPersistentDataPath(data);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(data, ec);
    return rc;
}
