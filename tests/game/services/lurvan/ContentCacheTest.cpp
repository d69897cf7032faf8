/*
 * Checks the content cache from its bytes up to a whole SDK run. The first tests write, damage and
 * reload the cache file directly through ContentCacheFile and LocalContent. The fixture then
 * starts a loopback server, hands a content table to Lurvan as if the configuration had just
 * arrived, and steps frames until the cross-promotion event. Runs within a test share the data
 * folder and the server's request counts, so what an earlier run cached decides what a later one
 * downloads. Expected results are therefore cumulative, and the order of the runs matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "game/services/lurvan/Lurvan.h"
#include "game/services/lurvan/content/ContentCacheFile.h"
#include "game/services/lurvan/content/ContentDownloader.h"
#include "game/services/lurvan/content/LocalContent.h"
#include "LurvanTestScope.h"

namespace {

using namespace lurvan;

// A complete picture that the decoder accepts, one pixel wide. The download tests serve these
// bytes and expect exactly the same bytes back from the cache.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d,
    0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Covers the edges of the format: no bytes against an empty byte array, negative and largest
// 64-bit timestamps, a negative limit, empty texts and multi-byte characters. The damage test
// patches fixed offsets inside the first asset, so its id must keep its 20 bytes, and the load
// test expects four assets in the log.
std::vector<ContentAsset> SampleAssets() {
    ContentAsset image{"crosspromostatic_abc", ContentType::Image, "img/abc.png", kPng, 11, 12, "https://store/abc", 3, 0};
    ContentAsset video{"crosspromo_abc", ContentType::Video, "vid/abc.mp4", std::nullopt, -1, 9223372036854775807LL,
                       "https://store/abc", -2, 1700000000};
    ContentAsset empty{"", ContentType::Unknown, "", std::vector<std::uint8_t>{}, 0, 0, "", 0, 0};
    ContentAsset unicode{"caf\xc3\xa9", ContentType::Gif, "a b/\xe2\x82\xac.gif", std::vector<std::uint8_t>{0, 255, 7}, 1, 2, "u", 1, 2};
    return {image, video, empty, unicode};
}

TEST(LurvanContentCacheFile, RoundTripKeepsEveryFieldAndTheOrder) {
    std::vector<ContentAsset> assets = SampleAssets();
    std::string bytes = ContentCacheFile::Write(assets);
    std::vector<ContentAsset> back;
    std::string error;
    ASSERT_EQ(ContentCacheFile::Read(bytes, back, error), ContentCacheFile::ReadResult::Ok) << error;
    EXPECT_EQ(back, assets);
    EXPECT_FALSE(back[2].Bytes == std::nullopt) << "an empty byte array is not the same as none";
    // `back` still holds the four assets from the first read, so the empty result also shows that
    // a successful read replaces the list instead of adding to it.
    EXPECT_EQ(ContentCacheFile::Read(ContentCacheFile::Write({}), back, error), ContentCacheFile::ReadResult::Ok);
    EXPECT_TRUE(back.empty());
}

TEST(LurvanContentCacheFile, DamagedOrForeignFilesAreRefused) {
    const std::string good = ContentCacheFile::Write(SampleAssets());
    std::vector<ContentAsset> out;
    std::string error;
    // Every truncation of a good file is refused, never half read.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Tries each prefix from 0 bytes up to one byte short of the full file. Either kind of
        // refusal will do, because a very short prefix may not even be recognisable as a cache
        // file, but no asset may be handed out.
        auto r = ContentCacheFile::Read(std::string_view(good).substr(0, n), out, error);
        ASSERT_NE(r, ContentCacheFile::ReadResult::Ok) << n;
        ASSERT_TRUE(out.empty());
    }
    // Overwrites bytes in place and keeps the length, so a patched file differs from a good one in
    // a single field and is refused for that field alone.
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        ContentCacheFile::ReadResult result;
    };
    // The offsets follow the layout of the file: version at 8, asset count at 12, length of the
    // first id at 16, its 20 characters from 20, and the content type at 16 + 4 + 20 = 40. The
    // patches pass their length of 4 explicitly because a literal with zero bytes would otherwise
    // be cut at the first one. Huge counts and lengths must be refused as damage, not used to
    // reserve memory or read past the end.
    const Case cases[] = {
        {"serializer output of another kind", "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01", ContentCacheFile::ReadResult::NotACacheFile},
        {"text file", "[{\"Id\": \"x\"}]", ContentCacheFile::ReadResult::NotACacheFile},
        {"unknown version", patched(8, std::string("\x02\x00\x00\x00", 4)), ContentCacheFile::ReadResult::Damaged},
        {"huge asset count", patched(12, std::string("\xff\xff\xff\x7f", 4)), ContentCacheFile::ReadResult::Damaged},
        {"huge id length", patched(16, std::string("\xff\xff\xff\xff", 4)), ContentCacheFile::ReadResult::Damaged},
        {"unknown content type", patched(16 + 4 + 20, std::string("\x09\x00\x00\x00", 4)), ContentCacheFile::ReadResult::Damaged},
        {"trailing data", good + "x", ContentCacheFile::ReadResult::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the row before, so the check that an error is given speaks for
        // this row.
        error.clear();
        EXPECT_EQ(ContentCacheFile::Read(c.bytes, out, error), c.result);
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(LurvanLocalContent, LoadsTheCacheFileAndTreatsAnUnreadableOneAsEmpty) {
    DataDirScope data;
    engine::LogCapture cap;
    {
        LocalContent fresh;
        EXPECT_TRUE(fresh.Assets().empty());
        // Checked before the first save, so that it covers only the construction without a file.
        EXPECT_EQ(cap.Lines().size(), 0u) << "a missing cache file is normal";
        for (const ContentAsset& a : SampleAssets()) EXPECT_TRUE(fresh.SaveAsset(a));
    }
    EXPECT_EQ(LocalContent::FilePath(), (data.path() / "LurvanData.dat").string());
    cap.Clear();
    // `fresh` is gone by now, so this second object can know the assets only from the file. The
    // log was cleared just before, which makes the counts below describe this one load.
    LocalContent loaded;
    EXPECT_EQ(loaded.Assets(), SampleAssets());
    EXPECT_TRUE(cap.Contains("Loaded 4 assets from " + LocalContent::FilePath()));
    EXPECT_EQ(cap.Count("Asset id: "), 4);
    EXPECT_TRUE(cap.Contains("Asset type: Image"));
    EXPECT_TRUE(cap.Contains("Asset bytes count: " + std::to_string(kPng.size())));
    EXPECT_TRUE(cap.Contains("Asset bytes count: 0"));
    EXPECT_TRUE(cap.Contains("Asset show limit: -2"));

    const std::string good = ContentCacheFile::Write(SampleAssets());
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    // Two log lines tell the causes apart: content that is not a cache file at all, and a real
    // cache file with its last 3 bytes cut off. In both cases the object stays usable with an
    // empty list, and a lookup fails with a log line.
    const Case cases[] = {
        {"foreign", "PK\x03\x04 something else", "Couldn't load assets from "},
        {"damaged", good.substr(0, good.size() - 3), "Couldn't deserialize local content: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::Storage::WriteFileAtomic(LocalContent::FilePath(), c.bytes));
        cap.Clear();
        LocalContent broken;
        EXPECT_TRUE(broken.Assets().empty());
        EXPECT_TRUE(cap.Contains(c.line));
        ContentAsset none;
        EXPECT_FALSE(broken.GetAsset("crosspromo_abc", none));
        EXPECT_TRUE(cap.Contains("Couldn't find an asset: crosspromo_abc"));
    }
}

TEST(LurvanLocalContent, AssetsOverTheCacheLimitsAreNotKept) {
    DataDirScope data;
    engine::LogCapture cap;
    LocalContent content;
    // One byte over the limit for a single asset, the smallest size that has to be refused. The
    // refusal must leave the list in memory untouched as well.
    ContentAsset big{"big", ContentType::Image, "b", std::vector<std::uint8_t>(LurvanSettings::MaxContentAssetBytes + 1), 1, 1, "", 0, 0};
    EXPECT_FALSE(content.SaveAsset(big));
    EXPECT_TRUE(cap.Contains("Couldn't cache asset big: the content cache is full"));
    EXPECT_TRUE(content.Assets().empty());
}

// Content downloads through the SDK's start-up, against a loopback content server.
class LurvanContentTest : public ::testing::Test {
protected:
    // The order matters: replies are registered before the server starts, and the SDK scope comes
    // last because it needs the address of the running server. The content table names files such
    // as img/abc.png, which the SDK requests under /cdn/. The stalled paths are registered for all
    // tests, but only the one about parallel downloads asks for them.
    void SetUp() override {
        server.Serve("/cdn/img/abc.png", 200, std::string(kPng.begin(), kPng.end()), "image/png");
        server.Serve("/cdn/img/other.png", 200, std::string(kPng.begin(), kPng.end()), "image/png");
        server.Serve("/cdn/img/missing.png", 404, "no");
        server.Serve("/cdn/img/garbage.png", 200, "this is not a picture", "image/png");
        for (int i = 0; i < 8; ++i) server.ServeStalled("/cdn/img/slow" + std::to_string(i) + ".png");
        server.Start();
        scope = std::make_unique<lurvantest::SdkScope>(server.Url(""));
    }
    // Builds one row of the content table. Numbers are written as quoted text because the
    // configuration reader refuses plain ones. Names and addresses are pasted in unescaped, so
    // callers must not pass quotes or backslashes. Note that filets comes before metats in the
    // parameters but after it in the row.
    static std::string Entry(const std::string& name, const std::string& type, const std::string& file, int filets = 1,
                             int metats = 1, const std::string& url = "https://store/abc", int limit = 3) {
        return "{\"name\": \"" + name + "\", \"type\": \"" + type + "\", \"file\": \"" + file + "\", \"validto\": \"0\", \"limit\": \"" +
               std::to_string(limit) + "\", \"url\": \"" + url + "\", \"metats\": \"" + std::to_string(metats) +
               "\", \"filets\": \"" + std::to_string(filets) + "\"}";
    }
    // One run of the SDK: start-up with the content table, then the frames until the content is in.
    std::vector<std::string> Run(const std::string& content) {
        std::vector<std::string> events;
        // Stands for a restart of the game: the SDK begins anew, while the cache file in the data
        // folder remains for this run to find.
        Lurvan::ResetState();
        Lurvan::OnInitializationCompleted.Subscribe([&](bool ok) { events.push_back(ok ? "completed" : "failed"); });
        Lurvan::OnContentDownloaded.Subscribe([&] { events.push_back("content"); });
        Lurvan::OnCrossPromoReady.Subscribe([&] { events.push_back("crosspromo"); });
        lurvan::ConfigurationJson doc;
        std::string error;
        EXPECT_TRUE(ConfigurationJson::Read(lurvantest::ConfigWithMeta("", "", content), doc, error)) << error;
        // Delivers the document straight to the SDK, so no configuration request is involved and
        // only content requests reach the server.
        Lurvan::OnConfigurationDownloaded({true, doc});
        // Content arrives over several frames, so the world is stepped until the cross-promotion
        // event, which follows the content event. The handlers append to the local list in the
        // order the events are raised, and callers compare that order.
        EXPECT_TRUE(scope->StepUntil([&] { return std::find(events.begin(), events.end(), "crosspromo") != events.end(); }));
        return events;
    }
    std::vector<ContentAsset> Cached() {
        // Reads the file again through a new object, so the result shows what was written to disk
        // and not what Lurvan holds in memory.
        LocalContent reread;
        return reread.Assets();
    }
    // Downloads of one run finish in any order and each is appended when it lands, so the cache
    // is looked up by id, never by position.
    static const ContentAsset* Find(const std::vector<ContentAsset>& assets, const std::string& id) {
        // The result points into the list passed in, so the caller must keep that list in a
        // variable. Searching the temporary returned by Cached() would leave a dangling pointer.
        auto it = std::find_if(assets.begin(), assets.end(), [&](const ContentAsset& a) { return a.Id == id; });
        return it == assets.end() ? nullptr : &*it;
    }

    // Members are destroyed in reverse order, so the SDK scope goes away while the server it talks
    // to still exists.
    testsupport::LoopbackHttpServer server;
    std::unique_ptr<lurvantest::SdkScope> scope;
    engine::LogCapture cap;
};

TEST_F(LurvanContentTest, EmptyTableRewritesTheCacheAndReportsAtOnce) {
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(LocalContent::FilePath(), ContentCacheFile::Write(SampleAssets())));
    // With nothing to download the content events come before "completed". When files have to be
    // fetched the order turns round, as the next test shows.
    EXPECT_EQ(Run(""), (std::vector<std::string>{"content", "crosspromo", "completed"}));
    EXPECT_TRUE(Cached().empty()) << "assets no longer listed are dropped";
    EXPECT_TRUE(Lurvan::IsContentManagerReady());
}

TEST_F(LurvanContentTest, DownloadsWhatIsNewKeepsNothingBrokenAndSkipsWhatIsCached) {
    const std::string content = Entry("crosspromostatic_abc", "image", "img/abc.png") + "," +
                                Entry("crosspromo_abc", "video", "vid/abc.mp4") + "," +
                                Entry("missing", "image", "img/missing.png") + "," +
                                Entry("garbage", "image", "img/garbage.png");
    // Downloads finish after the start-up has reported.
    EXPECT_EQ(Run(content), (std::vector<std::string>{"completed", "content", "crosspromo"}));
    // The count covers all four new entries, the video included, although no request is made for
    // it.
    EXPECT_TRUE(cap.Contains("Downloading 4"));
    EXPECT_TRUE(cap.Contains("Failed while downloading file"));
    EXPECT_TRUE(cap.Contains("Downloaded image can't be decoded, not caching: garbage"));
    auto cached = Cached();
    // One picture and one video remain. The video is stored without bytes, so it counts as cached
    // even though its file was not fetched.
    ASSERT_EQ(cached.size(), 2u) << "the failed and the undecodable downloads read as missing";
    ContentAsset image;
    ASSERT_TRUE(Lurvan::GetAsset("crosspromostatic_abc", image));
    EXPECT_EQ(image.Bytes, kPng);
    ContentAsset video;
    ASSERT_TRUE(Lurvan::GetAsset("crosspromo_abc", video));
    EXPECT_FALSE(video.Bytes.has_value());
    EXPECT_EQ(server.Hits("/cdn/vid/abc.mp4"), 0) << "videos are never downloaded";
    EXPECT_TRUE(Lurvan::CrossPromoInitialized());
    auto promo = Lurvan::GetPromoData();
    // The promotion combines the video crosspromo_abc with the picture crosspromostatic_abc. A
    // width of 1 shows that the frame was decoded from the served picture.
    ASSERT_TRUE(promo);
    ASSERT_TRUE(promo->StaticFrame);
    EXPECT_EQ(promo->StaticFrame->width, 1);

    // The next run fetches only what is still missing; the picture that did not decode is known
    // to be broken in this version and is not fetched again.
    Run(content);
    // Request counts add up over both runs: the cached picture stays at 1, and the missing one is
    // asked for again and reaches 2.
    EXPECT_EQ(server.Hits("/cdn/img/abc.png"), 1);
    EXPECT_EQ(server.Hits("/cdn/img/missing.png"), 2);
    EXPECT_EQ(server.Hits("/cdn/img/garbage.png"), 1);
    // A new version of it is worth a try.
    Run(Entry("garbage", "image", "img/garbage.png", 2));
    // The third run raises filets from 1 to 2 and nothing else, and that is enough to lift the
    // block on the undecodable picture.
    EXPECT_EQ(server.Hits("/cdn/img/garbage.png"), 2);
}

TEST_F(LurvanContentTest, OnlyAFewDownloadsRunAtOnce) {
    std::string content;
    // Puts a comma before each entry except the first, which keeps the table valid JSON.
    for (int i = 0; i < 8; ++i) content += (i ? "," : "") + Entry("slow" + std::to_string(i), "image", "img/slow" + std::to_string(i) + ".png");
    lurvan::ConfigurationJson doc;
    std::string error;
    ASSERT_TRUE(ConfigurationJson::Read(lurvantest::ConfigWithMeta("", "", content), doc, error)) << error;
    // Run is not used here, because it waits for the cross-promotion event and these downloads are
    // held open.
    Lurvan::OnConfigurationDownloaded({true, doc});
    auto started = [&] {
        int n = 0;
        for (int i = 0; i < 8; ++i) n += server.Hits("/cdn/img/slow" + std::to_string(i) + ".png");
        return n;
    };
    // The server holds every request open: however long we wait, only the first few are asked for.
    scope->StepUntil([&] { return started() >= ContentDownloader::kMaxInFlight; });
    // Reaching the limit does not show that downloading stops there. The world is therefore
    // stepped for another 300 ms, at most about 60 frames with the 5 ms pauses, to give a further
    // request the chance to appear.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        scope->World().Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(started(), ContentDownloader::kMaxInFlight);
}

TEST_F(LurvanContentTest, NewerMetadataUpdatesInPlaceAndNewerFilesDownloadAgain) {
    // Sets the baseline for both pictures: one download each, with file and metadata timestamps of
    // 10.
    Run(Entry("crosspromostatic_abc", "image", "img/abc.png", 10, 10) + "," + Entry("other", "image", "img/other.png", 10, 10));
    ASSERT_EQ(Cached().size(), 2u);
    cap.Clear();
    // Same file, newer metadata: no download, the entry's fields, the cached bytes.
    // Older file, newer metadata: no download, the cached timestamp goes down.
    Run(Entry("crosspromostatic_abc", "image", "img/abc.png", 10, 11, "https://new", 9) + "," +
        Entry("other", "gif", "img/other.png", 5, 11));
    EXPECT_EQ(server.Hits("/cdn/img/abc.png"), 1);
    EXPECT_EQ(server.Hits("/cdn/img/other.png"), 1);
    auto cached = Cached();
    ASSERT_EQ(cached.size(), 2u);
    const ContentAsset* image = Find(cached, "crosspromostatic_abc");
    const ContentAsset* other = Find(cached, "other");
    // Stops the test here if either asset is missing, since the checks below dereference both
    // pointers.
    ASSERT_TRUE(image && other);
    EXPECT_EQ(image->TargetUrl, "https://new");
    EXPECT_EQ(image->ShowLimit, 9);
    EXPECT_EQ(image->MetaTimestamp, 11);
    EXPECT_EQ(image->Bytes, kPng);
    // The entry's file timestamp is taken over even though it fell from 10 to 5. The type changes
    // to gif in the same way, while the bytes stay those of the first download.
    EXPECT_EQ(other->FileTimestamp, 5);
    EXPECT_EQ(other->MetaTimestamp, 11);
    EXPECT_EQ(other->Type, ContentType::Gif);
    EXPECT_EQ(other->Bytes, kPng);

    // Now the file timestamp rises from 10 to 12 with the metadata unchanged at 11, which causes a
    // second download. The other picture is no longer listed and drops out, leaving one asset.
    Run(Entry("crosspromostatic_abc", "image", "img/abc.png", 12, 11));
    EXPECT_EQ(server.Hits("/cdn/img/abc.png"), 2);
    EXPECT_EQ(Cached().size(), 1u);
}

TEST_F(LurvanContentTest, ACacheFileThatCannotBeWrittenDoesNotStopTheStartUp) {
    // A folder where the cache file belongs: it can be neither read nor replaced.
    std::filesystem::create_directories(LocalContent::FilePath());
    std::vector<std::string> events = Run(Entry("crosspromostatic_abc", "image", "img/abc.png"));
    // The same order as in a run that can save: a failed write is logged but holds back none of
    // the events.
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "content", "crosspromo"}));
    EXPECT_TRUE(cap.Contains("Couldn't save local content to "));
    ContentAsset image;
    EXPECT_TRUE(Lurvan::GetAsset("crosspromostatic_abc", image)) << "kept in memory for this run";
}

TEST_F(LurvanContentTest, AssetIdsFromTheServerNeverBecomePaths) {
    server.Serve("/cdn/x.png", 200, std::string(kPng.begin(), kPng.end()), "image/png");
    Run(Entry("../../outside", "image", "x.png") + "," + Entry("/tmp/absolute", "video", "v.mp4"));
    auto cached = Cached();
    ASSERT_EQ(cached.size(), 2u);
    ContentAsset hostile;
    // The id is kept exactly as it was sent and serves only as a lookup key, so the asset is found
    // under its full text.
    EXPECT_TRUE(Lurvan::GetAsset("../../outside", hostile));
    EXPECT_EQ(hostile.Bytes, kPng);
    // Only the cache file and the preferences live in the data folder; nothing was written elsewhere.
    for (const auto& f : std::filesystem::directory_iterator(scope->DataDir())) {
        std::string name = f.path().filename().string();
        EXPECT_TRUE(name == "LurvanData.dat" || name.rfind("prefs", 0) == 0) << name;
    }
    // Two levels above the data folder is where "../../outside" would end up if the id were joined
    // to that folder as a path.
    EXPECT_FALSE(std::filesystem::exists(scope->DataDir().parent_path().parent_path() / "outside"));
}

}  // namespace
