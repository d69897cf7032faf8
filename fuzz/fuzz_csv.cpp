// Feeds arbitrary bytes to the CSV reader and the string-table loader: neither may crash, hang
// or lose track of lines, whatever a translator's spreadsheet export looks like.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/localization/CsvReader.h"
#include "engine/localization/Localization.h"
#include "engine/localization/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::CsvReader reader(text);
    engine::CsvReader::Row row;
    int lastLine = 0;
    std::size_t rows = 0;
    while (reader.Next(row)) {
        if (row.line <= lastLine) __builtin_trap();  // rows come in file order
        lastLine = row.line;
        if (++rows > size + 1) __builtin_trap();  // every row consumes input
    }

    if (auto table = engine::StringTable::Parse("Fuzz", text, "fuzz.csv")) {
        for (const auto& key : table->Keys()) {
            if (!table->Contains(key)) __builtin_trap();
            for (const auto& locale : table->Locales()) table->Find(key, locale);
        }
    }

    engine::Localization::Reset();
    if (engine::Localization::LoadTable("Fuzz", text, "fuzz.csv")) {
        const auto* table = engine::Localization::GetTable("Fuzz");
        auto keys = table->Keys();
        for (std::size_t i = 0; i < keys.size() && i < 8; ++i) {
            engine::Localization::GetString("Fuzz", keys[i]);
            engine::Localization::GetString("Fuzz", keys[i], {{"X", "x"}});
            engine::Localization::GetStringParams("Fuzz", keys[i], {"a", "b"});
        }
        engine::Localization::AvailableLocales();
    }
    return 0;
}
