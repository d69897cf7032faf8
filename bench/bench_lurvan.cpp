// The content cache is rewritten whole after every change, so its encode and decode time bounds
// how long a start-up with many downloads spends on the cache file.
#include <benchmark/benchmark.h>

#include "game/services/lurvan/config/ConfigurationJson.h"
#include "game/services/lurvan/config/ConfigurationParser.h"
#include "game/services/lurvan/content/ContentCacheFile.h"

namespace {

// Times the cache file's encoding and decoding on made-up assets, and separately the reading and
// parsing of a configuration document. Assets fills each payload with its own index, so
// neighbouring assets differ while every run gets the same data. The write and read benchmarks
// both take their input from it, built before the timed loop.
std::vector<lurvan::ContentAsset> Assets(int count, std::size_t bytesEach) {
    std::vector<lurvan::ContentAsset> assets;
    for (int i = 0; i < count; ++i) {
        assets.push_back({"crosspromo_" + std::to_string(i), lurvan::ContentType::Image, "img/" + std::to_string(i) + ".png",
                          std::vector<std::uint8_t>(bytesEach, static_cast<std::uint8_t>(i)), i, i, "https://store/app", 3, 0});
    }
    return assets;
}

void BM_CacheFileWrite(benchmark::State& state) {
    // Each asset carries 256 KiB, so the arguments 4 and 32 mean 1 MiB and 8 MiB of payload per
    // write.
    auto assets = Assets(static_cast<int>(state.range(0)), 256 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(lurvan::ContentCacheFile::Write(assets));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 256 * 1024);
}
BENCHMARK(BM_CacheFileWrite)->Arg(4)->Arg(32);

void BM_CacheFileRead(benchmark::State& state) {
    std::string bytes = lurvan::ContentCacheFile::Write(Assets(static_cast<int>(state.range(0)), 256 * 1024));
    for (auto _ : state) {
        // A new vector each pass makes every decode start from an empty result and pay for its own
        // allocations.
        std::vector<lurvan::ContentAsset> out;
        std::string error;
        benchmark::DoNotOptimize(lurvan::ContentCacheFile::Read(bytes, out, error));
    }
    // Counts the whole encoded file, whereas the write benchmark counts payload bytes alone.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CacheFileRead)->Arg(4)->Arg(32);

void BM_ConfigurationReadAndParse(benchmark::State& state) {
    // The text is assembled once, outside the timing: 20 networks and 50 meta entries, with a
    // comma before each entry but the first.
    std::string doc = R"({"app_id": "k", "config_ts": "1", "adn_ts": "1", "cdn_ts": "1", "meta_ts": "1", "networks": [)";
    for (int i = 0; i < 20; ++i)
        doc += std::string(i ? "," : "") + R"({"network_id": ")" + std::to_string(i) +
               R"(", "type_id": "1", "network_iid": "n", "type_iid": "interstitial", "weight": "0.5"})";
    doc += R"(], "meta": [)";
    for (int i = 0; i < 50; ++i) doc += std::string(i ? "," : "") + R"({"key": "k)" + std::to_string(i) + R"(", "value": "1"})";
    doc += "]}";
    for (auto _ : state) {
        lurvan::ConfigurationJson json;
        std::string error;
        lurvan::ConfigurationJson::Read(doc, json, error);
        std::shared_ptr<lurvan::Configuration> c;
        benchmark::DoNotOptimize(lurvan::ConfigurationParser::Parse(json, c));
    }
}
BENCHMARK(BM_ConfigurationReadAndParse);

}  // namespace
