/*
 * Feeds hand-made assets to CrossPromoManager and checks which promotion is picked and how its
 * show counter moves. Feeding compares each asset's timestamps with those in PlayerPrefs, refills
 * the counter when they call for it, and picks one eligible video with its still image.
 * GetPromoData then takes one off the counter, and a click sets it to 0. Because the counters live
 * in PlayerPrefs, a new manager in the same test behaves like the next run of the game. Each test
 * opens its DataDirScope before anything touches the preferences.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/content/CrossPromoDataParser.h"
#include "game/services/lurvan/content/CrossPromoManager.h"
#include "game/services/lurvan/core/TimeUtils.h"
#include "support/DataDirScope.h"

namespace {

using namespace lurvan;

const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d,
    0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A promotion video without bytes. The parameters put the limit first and the expiry near the end,
// unlike the fields of ContentAsset; an expiry of 0 means none.
ContentAsset Video(const std::string& id, int limit, std::int64_t fileTs = 1, std::int64_t metaTs = 1,
                   std::int64_t validTo = 0, const std::string& url = "https://store/a") {
    return ContentAsset{id, ContentType::Video, id + ".mp4", std::nullopt, fileTs, metaTs, url, limit, validTo};
}

ContentAsset Still(const std::string& id, ContentType type, std::vector<std::uint8_t> bytes) {
    return ContentAsset{id, type, id + ".png", std::move(bytes), 1, 1, "", 0, 0};
}

// One run's feeding; Ready tells whether a promotion was picked.
std::unique_ptr<CrossPromoManager> Feed(const std::vector<ContentAsset>& assets) {
    // The handler is attached before feeding, and the count is checked right after it without
    // stepping a frame, so the event has to be raised exactly once inside FeedWithAssets.
    auto manager = std::make_unique<CrossPromoManager>();
    int raised = 0;
    manager->OnInitialized.Subscribe([&] { ++raised; });
    manager->FeedWithAssets(assets);
    EXPECT_EQ(raised, 1) << "raised also when nothing is eligible";
    return manager;
}

TEST(LurvanCrossPromo, ShowCountersLastAcrossRunsUntilTheServerChangesTheAsset) {
    DataDirScope data;
    auto run1 = Feed({Video("crosspromo_a", 3)});
    ASSERT_TRUE(run1->Ready());
    // The counter starts at the asset's limit and counts down. Both timestamps are stored as text
    // beside it, for comparison in the next run.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_a"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("FileTimestamp_crosspromo_a"), "1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("MetaTimestamp_crosspromo_a"), "1");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run1->GetPromoData());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_a"), 0);

    EXPECT_FALSE(Feed({Video("crosspromo_a", 3)})->Ready()) << "shown its limit: not eligible next run";
    EXPECT_TRUE(Feed({Video("crosspromo_a", 3, 1, 2)})->Ready()) << "newer metadata resets the counter";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_a"), 3);
    // A newer file timestamp refills the counter too. Four shows then take it from 3 to -1:
    // eligibility is decided while feeding, so a promotion already picked goes on counting past
    // its limit.
    auto run4 = Feed({Video("crosspromo_a", 3, 2, 2)});
    EXPECT_TRUE(run4->Ready());
    run4->GetPromoData();
    run4->GetPromoData();
    run4->GetPromoData();
    run4->GetPromoData();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_a"), -1) << "each call counts, below 0 too";
}

TEST(LurvanCrossPromo, ZeroTimestampResetsEveryTimeAndBrokenStoredTimestampsReadAsZero) {
    DataDirScope data;
    // The metadata timestamp stays at 5 in both runs, so the file timestamp of 0 alone refills the
    // counter after the two shows have used it up.
    auto manager = Feed({Video("crosspromo_z", 2, 0, 5)});
    manager->GetPromoData();
    manager->GetPromoData();
    EXPECT_TRUE(Feed({Video("crosspromo_z", 2, 0, 5)})->Ready()) << "a zero timestamp resets on every run";

    Feed({Video("crosspromo_b", 1, 7, 7)})->GetPromoData();
    // The single show above brought the counter to 0. The unreadable stored timestamp counts as 0,
    // the asset's 7 is newer, and the counter is refilled.
    engine::PlayerPrefs::SetString("FileTimestamp_crosspromo_b", "garbage");
    EXPECT_TRUE(Feed({Video("crosspromo_b", 1, 7, 7)})->Ready());
}

TEST(LurvanCrossPromo, EligibilityNeedsTheRightIdTypeCounterAndExpiry) {
    DataDirScope data;
    // Read once for all rows. An expiry equal to this moment already counts as expired, and a
    // clock that ticks on during the test cannot change that; the row that is still valid has 1000
    // seconds to spare.
    const std::int64_t now = TimeUtils::NowSeconds();
    struct Case {
        const char* name;
        ContentAsset asset;
        bool ready;
    };
    // The rows use different ids because the preferences are not cleared between them, and a
    // stored counter would otherwise carry over. Each refused row has just one thing against it:
    // the image, for instance, has a promotion id and a limit of 1.
    const Case cases[] = {
        {"no expiry", Video("crosspromo_a", 1), true},
        {"expires later", Video("crosspromo_b", 1, 1, 1, now + 1000), true},
        {"expires this second", Video("crosspromo_c", 1, 1, 1, now), false},
        {"expired", Video("crosspromo_d", 1, 1, 1, now - 10), false},
        {"limit 0", Video("crosspromo_e", 0), false},
        {"not a promotion id", Video("promo_f", 1), false},
        {"not a video", ContentAsset{"crosspromo_g", ContentType::Image, "", kPng, 1, 1, "", 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Feed({c.asset})->Ready(), c.ready);
    }
}

TEST(LurvanCrossPromo, StillImageComesFromTheMatchingImageAsset) {
    DataDirScope data;
    struct Case {
        const char* name;
        ContentAsset still;
        bool frame;
    };
    // A still image belongs to a promotion when the text after the underscore is the same, here
    // "abc", and when its type is Image. The last row cuts the picture after 40 bytes, so it
    // begins correctly but cannot be decoded.
    const Case cases[] = {
        {"matching image", Still("crosspromostatic_abc", ContentType::Image, kPng), true},
        {"matching id but a gif", Still("crosspromostatic_abc", ContentType::Gif, kPng), false},
        {"image of another promotion", Still("crosspromostatic_xyz", ContentType::Image, kPng), false},
        {"undecodable image", Still("crosspromostatic_abc", ContentType::Image, {1, 2, 3, 4}), false},
        {"truncated image", Still("crosspromostatic_abc", ContentType::Image, std::vector<std::uint8_t>(kPng.begin(), kPng.begin() + 40)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows reuse one promotion id, so counters and timestamps of the row before are
        // removed first.
        engine::PlayerPrefs::DeleteAll();
        auto manager = Feed({c.still, Video("crosspromo_abc", 5)});
        ASSERT_TRUE(manager->Ready()) << "a promotion without a readable still image still shows";
        auto promo = manager->GetPromoData();
        EXPECT_EQ(promo->StaticFrame != nullptr, c.frame);
        EXPECT_EQ(promo->VideoAsset.Id, "crosspromo_abc");
    }
}

TEST(LurvanCrossPromo, PickIsUniformAmongEligibleAndAClickStopsTheWholeApp) {
    DataDirScope data;
    // Makes the pick take index 1. The eligible list is a, b, c, which gives b. If the spent
    // promotion had been left in the list, the same index would have picked it instead.
    engine::Random::InjectInts({1});
    auto manager = Feed({Video("crosspromo_a", 2, 1, 1, 0, "https://app-one"), Video("crosspromo_spent", 0),
                         Video("crosspromo_b", 2, 1, 1, 0, "https://app-two"), Video("crosspromo_c", 2, 1, 1, 0, "https://app-two")});
    // Injected numbers are global to Random, so they are removed before anything else can draw
    // them.
    engine::Random::ClearInjected();
    auto promo = manager->GetPromoData();
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->VideoAsset.Id, "crosspromo_b") << "the second of the three eligible";
    EXPECT_EQ(manager->Promotions().size(), 4u);
    manager->CrossPromoAdClicked(promo.get());
    // A click works by address: b had one show left of two and c was not shown at all, yet both go
    // to 0 because they share a link. The counter of a, with another link, stays at 2.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_b"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_c"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowCounter_crosspromo_a"), 2);

    engine::LogCapture cap;
    manager->CrossPromoAdClicked(nullptr);
    EXPECT_TRUE(cap.Contains("Cross Promo Data in CrossPromoAdClicked function is null"));
}

TEST(LurvanCrossPromo, FacadeRefusesBeforeStartUpAndParserHandlesEachType) {
    DataDirScope data;
    Lurvan::ResetState();
    engine::LogCapture cap;
    EXPECT_EQ(Lurvan::GetPromoData(), nullptr);
    Lurvan::CrossPromoAdClicked(nullptr);
    // Both calls stop at the facade, so the null click gives this message and not the one about
    // null data from the manager.
    EXPECT_EQ(cap.Count("Couldn't access CrossPromoManager, probably Lurvan is not initialized!"), 2);
    EXPECT_FALSE(Lurvan::CrossPromoInitialized());

    std::shared_ptr<CrossPromoData> parsed;
    // The callback runs before Parse returns, which is why `parsed` can be checked on the next
    // line. A video gives data without a frame.
    CrossPromoDataParser::Parse(Video("crosspromo_v", 1), [&](auto p) { parsed = p; });
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->StaticFrame, nullptr);
    CrossPromoDataParser::Parse(Still("s", ContentType::Image, kPng), [&](auto p) { parsed = p; });
    ASSERT_TRUE(parsed);
    EXPECT_NE(parsed->StaticFrame, nullptr);
    CrossPromoDataParser::Parse(Still("s", ContentType::Image, {9, 9}), [&](auto p) { parsed = p; });
    // `parsed` still held the result of the call before, so null here shows that the callback was
    // called with null and not skipped.
    EXPECT_EQ(parsed, nullptr);
    EXPECT_TRUE(cap.Contains("Couldn't extract a texture from asset"));
}

}  // namespace
