/*
 * Drives the desktop advert SDK through a World and checks which callbacks reach a recording
 * listener, and in what order. Requests such as Initialize, Load and Show are answered while the
 * World steps, so each test makes a request, steps time forward and then compares the log. The
 * normal order is Initialize, Load, Show, with time in between, and a placement has to be loaded
 * again after each show. The Recorder turns each callback into one short string, so a whole
 * sequence can be compared at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/AdsSystem.h"
#include "engine/sdk/DesktopAdsSdk.h"

namespace {

using engine::DesktopAdsSdk;

// Records every callback in arrival order.
struct Recorder : engine::AdInitListener, engine::AdLoadListener, engine::AdShowListener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init"); }
    // The free-text message is dropped here and in the other failure callbacks, so the tests
    // depend on the error code and not on its wording.
    void OnInitializationFailed(engine::AdInitError e, const std::string&) override {
        calls.push_back("init-failed:" + std::string(engine::ToString(e)));
    }
    void OnAdLoaded(const std::string& p) override { calls.push_back("loaded:" + p); }
    void OnAdFailedToLoad(const std::string& p, engine::AdLoadError e, const std::string&) override {
        calls.push_back("load-failed:" + p + ":" + std::string(engine::ToString(e)));
    }
    void OnShowFailure(const std::string& p, engine::AdShowError e, const std::string&) override {
        calls.push_back("show-failed:" + p + ":" + std::string(engine::ToString(e)));
    }
    void OnShowStart(const std::string& p) override { calls.push_back("start:" + p); }
    void OnShowClick(const std::string& p) override { calls.push_back("click:" + p); }
    void OnShowComplete(const std::string& p, engine::AdShowCompletion s) override {
        calls.push_back("complete:" + p + ":" + std::string(engine::ToString(s)));
    }
};

class DesktopAdsSdkTest : public ::testing::Test {
protected:
    DesktopAdsSdk& Sdk() { return *world.GetSystem<engine::AdsSystem>().Desktop(); }
    // Brings the SDK to the point where the placement can be shown. The step between the two
    // requests matters: a Load made before initialising has finished is refused. The log is
    // cleared last, so a test sees only what it causes itself.
    void Ready(const std::string& placement = "P") {
        Sdk().Initialize("1234567", false, recorder);
        world.StepSeconds(1.f, 0.1f);
        Sdk().Load(placement, recorder);
        world.StepSeconds(1.f, 0.1f);
        recorder->calls.clear();
    }
    engine::World world;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(DesktopAdsSdkTest, InitialisesAndLoadsAfterAShortDelayOnTheFrameLoop) {
    Sdk().Initialize("1234567", true, recorder);
    EXPECT_TRUE(recorder->calls.empty()) << "no callback inside the call";
    // The delay is bracketed: 0.3 seconds must be too short and 0.6 seconds enough.
    world.StepSeconds(0.3f, 0.1f);
    EXPECT_FALSE(Sdk().IsInitialized());
    world.StepSeconds(0.3f, 0.1f);
    EXPECT_TRUE(Sdk().IsInitialized());
    EXPECT_TRUE(Sdk().TestMode());
    Sdk().Load("P", recorder);
    world.StepSeconds(1.f, 0.1f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"init", "loaded:P"}));
    EXPECT_TRUE(Sdk().IsLoaded("P"));
}

TEST_F(DesktopAdsSdkTest, HeadlessAdvertStartsThenEndsAsConfigured) {
    struct Case {
        DesktopAdsSdk::ShowOutcome outcome;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {DesktopAdsSdk::ShowOutcome::Complete, {"start:P", "complete:P:COMPLETED"}},
        {DesktopAdsSdk::ShowOutcome::Skip, {"start:P", "complete:P:SKIPPED"}},
        {DesktopAdsSdk::ShowOutcome::Fail, {"show-failed:P:VIDEO_PLAYER_ERROR"}},
    };
    // The cases share one World, so Ready has to load the placement again each time round. The
    // last case expects a failed show to use up the loaded advert too.
    for (const Case& c : cases) {
        Ready();
        Sdk().GetSettings().outcome = c.outcome;
        Sdk().Show("P", recorder);
        // A failing advert never starts, so it is not showing even straight after the call.
        EXPECT_EQ(Sdk().IsShowing(), c.outcome != DesktopAdsSdk::ShowOutcome::Fail);
        world.StepSeconds(5.f, 0.1f);
        EXPECT_FALSE(Sdk().IsShowing());
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_FALSE(Sdk().IsLoaded("P")) << "a shown advert must be loaded again";
    }
}

TEST_F(DesktopAdsSdkTest, RefusalsAndFailuresAreReportedAsCallbacks) {
    // Both requests come before any Initialize. They are refused through the listener, in the
    // order they were made, within a single step.
    Sdk().Show("P", recorder);
    Sdk().Load("P", recorder);
    world.Step(0.1f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"show-failed:P:NOT_INITIALIZED", "load-failed:P:NOT_INITIALIZED"}));

    Ready();
    Sdk().Show("other", recorder);
    world.Step(0.1f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"show-failed:other:NOT_READY"}));
    recorder->calls.clear();
    Sdk().GetSettings().failLoad = true;
    Sdk().Load("Q", recorder);
    world.StepSeconds(1.f, 0.1f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"load-failed:Q:NO_FILL"}));

    // A second World has its own ads system, which has not been initialised yet. The recorder
    // still holds the line for Q, so only its last entry is compared.
    engine::World other;
    auto& fresh = *other.GetSystem<engine::AdsSystem>().Desktop();
    fresh.GetSettings().failInitialize = true;
    fresh.Initialize("1", false, recorder);
    fresh.Initialize("", false, recorder);
    other.StepSeconds(1.f, 0.1f);
    EXPECT_EQ(recorder->calls.back(), "init-failed:INTERNAL_ERROR");
}

TEST_F(DesktopAdsSdkTest, WindowOverlayWaitsForThePlayer) {
    Ready();
    Sdk().GetSettings().interactive = true;
    Sdk().Show("P", recorder);
    world.StepSeconds(1.f, 0.1f);
    ASSERT_NE(Sdk().Overlay(), nullptr);
    EXPECT_NEAR(Sdk().Overlay()->elapsedSeconds, 1.f, 0.01f);
    // Asked for while the first advert is still up. The second request is refused, and the overlay
    // stays open to be clicked and closed.
    Sdk().Show("P", recorder);
    Sdk().ClickOverlay();
    world.Step(0.1f);
    // Closed after little more than a second, which counts as skipped. The second half of the test
    // waits ten seconds before closing, and the same call then reports completion.
    Sdk().CloseOverlay();
    world.Step(0.1f);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"start:P", "show-failed:P:ALREADY_SHOWING", "click:P", "complete:P:SKIPPED"}));

    Sdk().Load("P", recorder);
    world.StepSeconds(1.f, 0.1f);
    recorder->calls.clear();
    Sdk().Show("P", recorder);
    world.StepSeconds(10.f, 0.1f);
    EXPECT_TRUE(Sdk().IsShowing()) << "no time limit while the player watches";
    Sdk().CloseOverlay();
    world.Step(0.1f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start:P", "complete:P:COMPLETED"}));
}

TEST_F(DesktopAdsSdkTest, ListenersThatAreGoneAreSkippedAndMetadataIsKept) {
    Sdk().Initialize("1", false, recorder);
    // Drops the test's reference while initialising is still pending. The SDK has to finish
    // without the listener, so its state is checked instead of the log.
    recorder.reset();
    world.StepSeconds(1.f, 0.1f);
    EXPECT_TRUE(Sdk().IsInitialized());
    Sdk().SetMetaData("gdpr", "consent", "false");
    EXPECT_EQ(Sdk().GetMetaData("gdpr", "consent"), "false");
    EXPECT_EQ(Sdk().GetMetaData("gdpr", "other"), "");
}

}  // namespace
