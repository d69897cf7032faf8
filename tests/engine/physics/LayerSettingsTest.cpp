/*
 * Checks the table of layer names that LayerSettings fills from JSON text and LayerMask reads. The
 * table is shared by the whole program, so a refused load must leave it untouched, and a test that
 * replaces it has to load the project's names again before it ends.
 */
#include "engine/physics/LayerSettings.h"

#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

namespace {
using engine::LayerMask;
using engine::LayerSettings;

// The test program loads the project's layer file the way the game does.
TEST(LayerSettings, TheProjectLayersAreNamedForEveryProgram) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("interactable"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("UIPassThrough"), 13);
    // The number of this layer is left open: it must exist and not share 6 with interactable.
    int tool = LayerMask::NameToLayer("Tool");
    EXPECT_GE(tool, 0);
    EXPECT_NE(tool, 6);
    // Each name sets the bit of its layer: 64 + 4096 = 4160.
    EXPECT_EQ(LayerMask::GetMask({"interactable", "Wall"}), (1 << 6) | (1 << 12));
}

TEST(LayerSettings, ABadFileIsRefusedAndTheNamesStay) {
    // mustMention is the part of the error that points to the mistake, such as the bad key or the
    // repeated name.
    struct Case {
        const char* name;
        const char* text;
        const char* mustMention;
    } cases[] = {
        {"not json", "{\"layers\": ", "JSON"},
        {"no layers", R"({"names": {}})", "layers"},
        {"not a number", R"({"layers": {"six": "interactable"}})", "six"},
        {"out of range", R"({"layers": {"32": "Sky"}})", "32"},
        {"empty name", R"({"layers": {"6": ""}})", "6"},
        {"name used twice", R"({"layers": {"6": "interactable", "7": "interactable"}})", "interactable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(LayerSettings::LoadText(c.text, "layers.json", error));
        EXPECT_NE(error.find("layers.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
        // Checked after each refusal, so a half-applied file would show. In the repeated-name
        // case, 7 must not take over from 6.
        EXPECT_EQ(LayerMask::NameToLayer("interactable"), 6);
    }
}

TEST(LayerSettings, AFileReplacesEveryName) {
    std::string error;
    ASSERT_TRUE(LayerSettings::LoadText(R"({"layers": {"3": "Only"}})", "test", error)) << error;
    EXPECT_EQ(LayerMask::NameToLayer("Only"), 3);
    // Names are replaced, not merged: a name that is gone gives -1, and a layer without a name
    // gives an empty string.
    EXPECT_EQ(LayerMask::NameToLayer("interactable"), -1);
    EXPECT_EQ(LayerMask::LayerToName(6), "");
    // Puts the project's names back for tests that run later in the same process, and shows that
    // the temporary name goes away.
    ASSERT_TRUE(LayerSettings::Load(error)) << error;
    EXPECT_EQ(LayerMask::NameToLayer("interactable"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Only"), -1);
}

}  // namespace
