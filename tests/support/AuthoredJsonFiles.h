#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/scene/AssetDatabase.h"
#include "engine/storage/Resources.h"

// Hands `check` the text of every JSON file in the game's assets folder (scenes, prefabs, data
// assets, settings), each under a trace naming its path. Fails when a file does not read, and
// when the walk finds hardly any files (it walked the wrong folder).
template <class Check>
void ForEachAuthoredJsonFile(Check&& check) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Resources::AssetsRoot())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text;
        ASSERT_TRUE(engine::AssetDatabase::ReadText(entry.path().string(), text));
        check(std::move(text));
        ++files;
    }
    EXPECT_GT(files, 100);
}
