#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "game/core/save/DataSaver.h"

namespace {

// A late-game save: 300 stocked shelf units, 200 loose boxes, 50 pending orders, 100 warehouse
// lines, prices for 120 products and the player's values.
void FillLateGame(DataSaver& saver) {
    saver.data.LoadFromText(R"({"PlayerData": {"Player": {"Dollars": 18250.75, "Premium": 140, "Checkouts": 2400,
        "StoreLevel": 24, "DayTime": 51234.5, "DayNumber": 96, "GameRuns": 130, "TutorialStep": 31}},
        "Shelves": {"Shelves": {"ShelvesNumber": 0}}, "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}},
        "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 700}}})");
    for (int id = 0; id < 120; ++id) {
        SaveStore::StringMap prices;
        saver.data.Get("PlayerData", "Player", "ProductPrices", prices);
        prices.Put(std::to_string(id), std::to_string(1 + id % 17) + ".49");
        saver.data.Set("PlayerData", "Player", "ProductPrices", prices);
    }
    for (int i = 0; i < 300; ++i) {
        ShelfRecord unit;
        unit.FurnitureIndex = -1;
        unit.FurnitureTypeId = i % 9;
        unit.FurniturePosition = {0.37f * static_cast<float>(i), 0.f, -12.5f + 0.11f * static_cast<float>(i)};
        unit.FurnitureRotation = {0.f, static_cast<float>(90 * (i % 4)), 0.f};
        for (int s = 0; s < 4; ++s) unit.Products.push_back({(i * 7 + s) % 120, 6 + s, s});
        saver.SaveShelf(unit, false);
    }
    std::vector<CardboxRecord> boxes(200);
    for (int i = 0; i < 200; ++i) {
        boxes[static_cast<std::size_t>(i)].ProductTypeId = i % 120;
        boxes[static_cast<std::size_t>(i)].ProductsNumber = 12;
        boxes[static_cast<std::size_t>(i)].Position = {1.25f * static_cast<float>(i % 20), 0.3f, 0.75f * static_cast<float>(i / 20)};
        boxes[static_cast<std::size_t>(i)].Rotation = {0.f, 17.5f * static_cast<float>(i), 0.f};
    }
    saver.SaveCardboxes(boxes, false);
    std::vector<CartEntry> orders(50);
    for (int i = 0; i < 50; ++i) {
        orders[static_cast<std::size_t>(i)].productId = i;
        orders[static_cast<std::size_t>(i)].remainingOrderTime = 5.f + 11.3f * static_cast<float>(i);
        orders[static_cast<std::size_t>(i)].amount = 1 + i % 4;
    }
    saver.SaveOrders(orders, false);
    for (int id = 0; id < 100; ++id) saver.AddWarehouseProduct(id, 3 + id % 9);
}

struct SaveFixture {
    SaveFixture() {
        char pattern[] = "/tmp/supermarket-bench-XXXXXX";
        dir = mkdtemp(pattern);
        engine::Storage::SetPersistentDataPath(dir);
        engine::Log::SetConsoleEnabled(false);
        saver = engine::GameObject::Create("DataSaver")->AddComponent<DataSaver>();
        FillLateGame(*saver);
        saver->data.SetFileName(DataSaver::saveNames[0]);
        saver->data.Save();
        saver->LoadData(false);  // marks the model loaded, so writes go through
        FillLateGame(*saver);
    }
    ~SaveFixture() {
        engine::Storage::SetPersistentDataPath({});
        std::filesystem::remove_all(dir);
        engine::Log::SetConsoleEnabled(true);
    }
    std::string dir;
    engine::World world;
    DataSaver* saver = nullptr;
};

// The model to text, as every file write does.
void BM_SerializeLateGame(benchmark::State& state) {
    SaveFixture f;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = f.saver->data.ToText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeLateGame)->Unit(benchmark::kMillisecond);

// The model to text into one buffer kept from save to save, as the save writer does.
void BM_SerializeLateGameReservedBuffer(benchmark::State& state) {
    SaveFixture f;
    std::string buffer;
    f.saver->data.WriteText(buffer);
    for (auto _ : state) {
        f.saver->data.WriteText(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
    state.counters["file_bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_SerializeLateGameReservedBuffer)->Unit(benchmark::kMillisecond);

// Text to model, as a slot load does.
void BM_ParseLateGame(benchmark::State& state) {
    SaveFixture f;
    const std::string text = f.saver->data.ToText();
    SaveStore store;
    for (auto _ : state) benchmark::DoNotOptimize(store.LoadFromText(text));
}
BENCHMARK(BM_ParseLateGame)->Unit(benchmark::kMillisecond);

// What a save costs the frame: the counter, the snapshot of the model and handing it to the
// writer thread. The write itself is waited for outside the timing.
void BM_SaveDataFrameCost(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        f.saver->SaveData();
        state.PauseTiming();
        f.saver->WaitForWrites();
        state.ResumeTiming();
    }
}
// A fixed count: the wait outside the timing would otherwise make the library run thousands.
BENCHMARK(BM_SaveDataFrameCost)->Unit(benchmark::kMillisecond)->Iterations(200);

// One whole durable write: from the call until the slot file and the preference are flushed and
// renamed into place on disk.
void BM_SaveDataDurable(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        f.saver->SaveData();
        f.saver->WaitForWrites();
    }
}
BENCHMARK(BM_SaveDataDurable)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disk's floor for the durable write: the same bytes replaced safely (written, flushed,
// renamed, folder flushed) with nothing else around it. The save can only be as fast as this.
void BM_SafeReplaceOfTheSameBytes(benchmark::State& state) {
    SaveFixture f;
    std::string text = f.saver->data.ToText();
    for (auto _ : state) engine::Storage::WriteFileAtomic("floor_save", text);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SafeReplaceOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole load of the newest slot, with its validation.
void BM_LoadDataLateGame(benchmark::State& state) {
    SaveFixture f;
    // The steady state of a late game: all four slots hold a save of this build.
    for (int i = 0; i < 4; ++i) f.saver->SaveData();
    f.saver->WaitForWrites();
    for (auto _ : state) f.saver->LoadData(false);
}
BENCHMARK(BM_LoadDataLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
