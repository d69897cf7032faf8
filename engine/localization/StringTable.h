#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One table of player-facing texts read from CSV: the header row names the locale codes
// ("key,en,pl"), every later row holds a key and its text in each of those locales. A broken row
// is skipped with a log line naming the file and the line; the rest of the table loads.
//
// A table may be spread over several files (one per area of the game); Merge adds one file's
// table to another. Their locales are joined; a key both define is an error naming both files,
// and the text read first stays.
class StringTable {
public:
    // Moved, never copied: the key order points into the table's own entries.
    StringTable(StringTable&&) = default;
    StringTable& operator=(StringTable&&) = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // `source` names the file in log lines. Nothing when the header itself cannot be used.
    static std::optional<StringTable> Parse(std::string_view name, std::string_view csv, std::string_view source);

    // Adds the entries of `other`; returns how many keys were already defined (each logged).
    int Merge(StringTable&& other);

    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Locales() const { return locales_; }
    bool Contains(std::string_view key) const;
    // The text of `key` in `locale`; nullptr when the key is missing or its cell is empty.
    const std::string* Find(std::string_view key, std::string_view locale) const;
    std::vector<std::string> Keys() const;
    size_t Size() const { return entries_.size(); }

private:
    StringTable() = default;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        std::vector<std::string> texts;  // by locale index
        size_t source = 0;               // index into sources_
        int line = 0;
    };
    std::string name_;
    std::vector<std::string> locales_;
    std::vector<std::string> sources_;  // the files the table was read from
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    // The keys in file order, each where its entry keeps it (an entry stays where it is, also
    // when a table moves or merges into another).
    std::vector<const std::string*> order_;
};

}  // namespace engine
