/*
 * Loads the main scene with the consent and age preferences already set, then checks that the run
 * count stays at 0 until the welcome screen's confirm button is tapped and is 1 half a second
 * later.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/DataSaver.h"
#include "support/DataDirScope.h"
#include "support/PointerDriver.h"
#include "support/RecordingServices.h"

namespace {

TEST(FirstLaunch, TheWelcomeIsConfirmedWithATapOnItsButton) {
    DataDirScope dir;
    engine::PlayerPrefs::SetInt("ANALYTICS_CONSENT", 1);
    engine::PlayerPrefs::SetInt("ADVERTISEMENT_CONSENT", 1);
    engine::PlayerPrefs::SetInt("APPROPRIATE_AGE", 1);
    engine::World world;
    testsupport::RecordingServices services{world};
    PointerDriver pointer{world};
    auto result = engine::SceneLoader::Load(world, "Scenes/Main.scene.json");
    ASSERT_TRUE(result.ok) << result.error;
    pointer.StepSeconds(1.f);
    // The count is still 0 after a full second of play, so the 1 below comes from the tap and not
    // from loading.
    ASSERT_EQ(DataSaver::Instance->GetGameRuns(), 0);
    auto* ok = engine::GameObject::Find("UI/WelcomeScreen/ConfirmButton");
    ASSERT_NE(ok, nullptr);
    pointer.Tap(ok);
    pointer.StepSeconds(0.5f);
    EXPECT_EQ(DataSaver::Instance->GetGameRuns(), 1);
}

}  // namespace
