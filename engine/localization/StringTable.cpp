#include "engine/localization/StringTable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/localization/CsvReader.h"

namespace engine {
namespace {
// Without spaces and tabs at either end. A plain loop: the library's find_first_not_of looks each
// byte up in the set of two, and every cell of a table is trimmed or tested.
std::string_view TrimView(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}
std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
}  // namespace

std::optional<StringTable> StringTable::Parse(std::string_view name, std::string_view csv, std::string_view source) {
    const std::string where = "String table " + std::string(name) + " (" + std::string(source.empty() ? name : source) + ")";
    CsvReader reader(csv);
    CsvReader::Row row;
    if (!reader.Next(row)) {
        Log::Error(where + " is empty");
        return std::nullopt;
    }
    if (!row.error.empty()) {
        Log::Error(where + ": the header row at line " + std::to_string(row.line) + " is broken (" + row.error +
                   "); the table is not loaded");
        return std::nullopt;
    }

    StringTable table;
    table.name_ = std::string(name);
    table.sources_.push_back(std::string(source.empty() ? name : source));
    // Column i + 1 of a row holds the text for columns[i], or -1 when that column is not used.
    std::vector<int> columns;
    for (size_t i = 1; i < row.fields.size(); ++i) {
        std::string code = Trim(row.fields[i]);
        int index = -1;
        if (code.empty()) {
            if (i + 1 < row.fields.size())
                Log::Warning(where + ": header column " + std::to_string(i + 1) + " names no locale; it is ignored");
        } else if (std::find(table.locales_.begin(), table.locales_.end(), code) != table.locales_.end()) {
            Log::Warning(where + ": locale " + code + " appears twice in the header; the second column is ignored");
        } else {
            index = static_cast<int>(table.locales_.size());
            table.locales_.push_back(code);
        }
        columns.push_back(index);
    }
    if (table.locales_.empty()) Log::Warning(where + ": the header names no locale");

    while (reader.Next(row)) {
        // The line's name for the log, made only when something is said about it.
        auto at = [&] { return where + " line " + std::to_string(row.line); };
        if (!row.error.empty()) {
            Log::Error(at() + " skipped: " + row.error);
            continue;
        }
        bool blank = std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return TrimView(f).empty(); });
        if (blank) continue;  // spreadsheets pad with rows of empty cells
        std::string key = Trim(row.fields[0]);
        if (key.empty()) {
            Log::Error(at() + " skipped: it has texts but no key");
            continue;
        }
        // One look-up: the entry is made here, or the one already there named.
        auto [it, fresh] = table.entries_.try_emplace(std::move(key));
        if (!fresh) {
            Log::Error(at() + " skipped: key " + it->first + " is already defined at line " + std::to_string(it->second.line));
            continue;
        }
        if (row.fields.size() > columns.size() + 1) {
            bool extraText = std::any_of(row.fields.begin() + static_cast<long>(columns.size()) + 1, row.fields.end(),
                                         [](const std::string& f) { return !TrimView(f).empty(); });
            if (extraText)
                Log::Warning(at() + " (" + it->first + ") has more cells than the header has columns; the extra cells are ignored");
        }
        Entry& entry = it->second;
        entry.texts.resize(table.locales_.size());
        for (size_t i = 0; i < columns.size() && i + 1 < row.fields.size(); ++i)
            if (columns[i] >= 0) entry.texts[static_cast<size_t>(columns[i])] = std::move(row.fields[i + 1]);
        entry.line = row.line;
        table.order_.push_back(&it->first);
    }
    return table;
}

int StringTable::Merge(StringTable&& other) {
    // Where each of other's locales goes in this table.
    std::vector<size_t> to;
    for (auto& code : other.locales_) {
        auto it = std::find(locales_.begin(), locales_.end(), code);
        if (it == locales_.end()) {
            locales_.push_back(code);
            for (auto& [key, entry] : entries_) entry.texts.emplace_back();
            to.push_back(locales_.size() - 1);
        } else {
            to.push_back(static_cast<size_t>(it - locales_.begin()));
        }
    }
    // Other's texts are already in this table's order when its locales are this table's first ones.
    bool sameOrder = to.size() == locales_.size();
    for (size_t i = 0; sameOrder && i < to.size(); ++i) sameOrder = to[i] == i;
    size_t offset = sources_.size();
    for (auto& s : other.sources_) sources_.push_back(std::move(s));
    entries_.reserve(entries_.size() + other.entries_.size());
    int clashes = 0;
    for (const std::string* key : other.order_) {
        // Other's entries move over whole (key, texts and all), nothing copied: the key stays
        // where it is, in its entry.
        auto node = other.entries_.extract(*key);
        if (node.empty()) continue;
        Entry& incoming = node.mapped();
        size_t source = offset + incoming.source;
        if (auto it = entries_.find(*key); it != entries_.end()) {
            ++clashes;
            Log::Error("String table " + name_ + ": key " + *key + " is defined twice, in " + sources_[it->second.source] +
                       " line " + std::to_string(it->second.line) + " and in " + sources_[source] + " line " +
                       std::to_string(incoming.line) + "; the second is ignored");
            continue;
        }
        incoming.source = source;
        if (!sameOrder) {
            std::vector<std::string> texts(locales_.size());
            for (size_t i = 0; i < to.size(); ++i) texts[to[i]] = std::move(incoming.texts[i]);
            incoming.texts = std::move(texts);
        }
        order_.push_back(&entries_.insert(std::move(node)).position->first);
    }
    other.order_.clear();
    return clashes;
}

bool StringTable::Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

const std::string* StringTable::Find(std::string_view key, std::string_view locale) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    for (size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i] == locale) return it->second.texts[i].empty() ? nullptr : &it->second.texts[i];
    return nullptr;
}

std::vector<std::string> StringTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(order_.size());
    for (const std::string* key : order_) keys.push_back(*key);
    return keys;
}

}  // namespace engine
