#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console only shows warnings and errors.
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
