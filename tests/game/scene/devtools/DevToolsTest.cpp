/*
 * Checks a frame rate display, a character showcase with accessory packs, and a tool that replaces
 * a text component. Each test sets up a world before creating objects through the static Create,
 * then steps it by zero seconds so the components start without game time passing. The rate tests
 * write the display's sums directly or run frames, then read its text, colour and rate. The
 * showcase tests go through the dropdown and button handlers and read the label and the active
 * flags.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RtlText.h"
#include "engine/ui/Text.h"
#include "game/scene/devtools/FPSDisplay.h"
#include "game/scene/devtools/TmpToRtlTmpMigrator.h"
#include "game/scene/devtools/VqeCharactersDemo.h"
#include "game/scene/devtools/VqeTestAccessoriesPack.h"

namespace {

TEST(FPSDisplayTest, MeasuresTheRateAndTintsItByThreshold) {
    engine::World world;
    auto* fps = engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    // Starts the component without any time passing, so the 45 frames below are the ones that make
    // up the average.
    world.Step(0.f);
    // 45 frames in half a second at time scale 1.
    world.StepFrames(45, 1.f / 90.f);
    fps->Measure();
    EXPECT_EQ(fps->sFPS, "FPS:90.0");
    EXPECT_EQ(fps->color, (engine::Color{0, 1, 0, 1}));

    struct Case {
        float rate;
        engine::Color color;
    };
    const engine::Color yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
    // The rows sit on both sides of each limit: 30 and up is green, above 10 but below 30 is red,
    // and 10 or less is yellow.
    const Case cases[] = {{10.0f, yellow}, {10.1f, {1, 0, 0, 1}}, {29.9f, {1, 0, 0, 1}}, {30.0f, {0, 1, 0, 1}}, {5.f, yellow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The rate is the sum divided by the frame count, so with one frame the sum is the rate
        // itself.
        fps->accum = c.rate;
        fps->frames = 1;
        fps->Measure();
        EXPECT_EQ(fps->color, c.color);
        // Measure empties both sums, so the next interval does not mix in frames that were already
        // counted.
        EXPECT_EQ(fps->accum, 0.f);
        EXPECT_EQ(fps->frames, 0);
    }
}

TEST(FPSDisplayTest, DecimalsAreClampedAndAStillFrameIsNotANumber) {
    engine::World world;
    auto* fps = engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    world.Step(0.f);
    fps->accum = 60.f;
    fps->frames = 1;
    // Twelve decimals are cut to ten, and -1 below is raised to zero, which also drops the decimal
    // point.
    fps->nbDecimal = 12;
    fps->Measure();
    EXPECT_EQ(fps->sFPS, "FPS:60.0000000000");
    fps->accum = 60.f;
    fps->frames = 1;
    fps->nbDecimal = -1;
    fps->Measure();
    EXPECT_EQ(fps->sFPS, "FPS:60");
    // Frames of no time (a stepped or paused world) add nothing instead of 0/0.
    fps->accum = 0.f;
    fps->frames = 0;
    world.StepFrames(3, 0.f);
    // Neither sum has grown, so this measurement has no frames to divide by.
    fps->Measure();
    EXPECT_FALSE(std::isnan(fps->GetFps()));
}

TEST(FPSDisplayTest, TheMeasuringRunsEveryIntervalWhileEnabled) {
    engine::World world;
    auto* fps = engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    world.Step(0.f);
    EXPECT_TRUE(fps->_isInitialized) << "the first measurement runs at once";
    world.StepSeconds(0.55f, 1.f / 60.f);
    EXPECT_NEAR(fps->GetFps(), 60.f, 0.5f);
    fps->SetEnabled(false);
    const float before = fps->GetFps();
    // Had the measuring gone on, a second at 20 frames per second would have pulled the rate down
    // from 60.
    world.StepSeconds(1.f, 1.f / 20.f);
    EXPECT_EQ(fps->GetFps(), before);
}

// The showcase with two packs and four animations.
class ShowcaseFixture : public ::testing::Test {
protected:
    // Wires the showcase by hand and only then steps the world, because the demo fills its label
    // on that first step. The world is a member, so it exists before this body creates objects.
    ShowcaseFixture() {
        auto* root = engine::GameObject::Create("Showcase");
        demo = root->AddComponent<VqeCharactersDemo>();
        demo->animationStatesNames = {"Walk", "Idle", "Take", "Run"};
        animations = engine::GameObject::Create("Animations", root->transform())->AddComponent<engine::Dropdown>();
        accessories = engine::GameObject::Create("Accessories", root->transform())->AddComponent<engine::Dropdown>();
        // Three options for two packs: index 2 has no pack behind it and stands for showing
        // nothing.
        accessories->options = {"Hats", "Bags", "None"};
        label = engine::GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
        for (int i = 0; i < 2; ++i) {
            auto* pack = engine::GameObject::Create("Pack" + std::to_string(i), root->transform())->AddComponent<VqeTestAccessoriesPack>();
            // The item is what a pack shows or hides, so the tests read its active flag and not
            // the pack's.
            auto* item = engine::GameObject::Create("Item", pack->gameObject()->transform());
            pack->gameObjectsArray.emplace_back(item);
            items.push_back(item);
            demo->accessoriesPacksArray.emplace_back(pack);
        }
        demo->animationsDropdown = animations;
        demo->accessoriesDropdown = accessories;
        demo->animationNameText = label;
        world.Step(0.f);
    }
    engine::World world;
    engine::LogCapture cap;
    VqeCharactersDemo* demo = nullptr;
    engine::Dropdown* animations = nullptr;
    engine::Dropdown* accessories = nullptr;
    engine::Text* label = nullptr;
    std::vector<engine::GameObject*> items;
};

TEST_F(ShowcaseFixture, AnimationsWrapAndWrongIndicesAreRefused) {
    EXPECT_EQ(label->text(), "[1/4] Walk");
    // Going back from the first entry wraps to the last. The label counts from 1 while the indices
    // count from 0.
    demo->OnPrevAnimationButtonClick();
    EXPECT_EQ(label->text(), "[4/4] Run");
    demo->OnNextAnimationButtonClick();
    EXPECT_EQ(label->text(), "[1/4] Walk");
    // The nearest values outside the valid range of 0 to 3.
    for (int wrong : {4, -1}) {
        // Cleared on each round, so the second index cannot pass on the first one's message.
        cap.Clear();
        demo->ChangeAllCharactersAnimationsToID(wrong);
        EXPECT_TRUE(cap.Contains("Wrong animationID!!! ")) << wrong;
        EXPECT_EQ(label->text(), "[1/4] Walk");
    }
}

TEST_F(ShowcaseFixture, OnePackShowsAtATimeAndAnIndexPastTheLastShowsNone) {
    EXPECT_FALSE(items[0]->activeSelf());
    accessories->SetValue(1);  // no pack was current before: nothing to hide
    EXPECT_TRUE(items[1]->activeSelf());
    accessories->SetValue(0);
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_FALSE(items[1]->activeSelf());
    // Hides the current pack and shows no other, which leaves no current pack for the next choice.
    accessories->SetValue(2);
    EXPECT_FALSE(items[0]->activeSelf());
    EXPECT_FALSE(items[1]->activeSelf());
    accessories->SetValue(1);  // from "none" again
    EXPECT_TRUE(items[1]->activeSelf());
}

TEST(TextMigratorTest, ATextBecomesARightToLeftTextWithTheSameLook) {
    engine::World world;
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("abc 12");
    text->fontSize = 31.f;
    text->color = engine::Color::Red();
    auto* migrator = go->AddComponent<Ulmesk::Utilities::TmpToRtlTmpMigrator>();
    world.Step(0.f);
    EXPECT_TRUE(migrator->TryMigrate());
    // Looked up again on the object, since migrating puts a new component in place of the old
    // text.
    auto* rtl = go->GetComponent<engine::RtlText>();
    ASSERT_NE(rtl, nullptr);
    EXPECT_EQ(rtl->text(), "abc 12");
    EXPECT_EQ(rtl->fontSize, 31.f);
    EXPECT_EQ(rtl->color, engine::Color::Red());
    // The migrator removes itself once it has succeeded, so its pointer is not used after this
    // point.
    EXPECT_EQ(go->GetComponent<Ulmesk::Utilities::TmpToRtlTmpMigrator>(), nullptr);

    // With no text on the object there is nothing to convert, and the call reports that by
    // returning false.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Ulmesk::Utilities::TmpToRtlTmpMigrator>();
    EXPECT_FALSE(bare->TryMigrate());
}

}  // namespace
