#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "game/core/save/OrderedMap.h"
#include "game/core/save/SaveRecord.h"

// The save model: tables of entries holding named, typed values. A value is a float, an
// integer, a boolean, a text, an integer list, a text-to-text map or a record of one of the
// save's own record types. The whole model loads from and saves to one JSON file in the
// persistent data folder, in the order things were added.
//
// Reading a value that an existing entry lacks adds the type's default to the model and returns
// it, so older saves keep working as values are added to the game; reading from a missing table
// or entry fails. Loading checks slots on exactly this rule.
class SaveStore {
public:
    using StringMap = OrderedMap<std::string>;
    using IntList = std::vector<int>;
    using Value = std::variant<float, int, bool, std::string, IntList, StringMap, std::shared_ptr<const SaveRecord>>;
    using Entry = OrderedMap<Value>;
    using Table = OrderedMap<Entry>;

    // A copy of the model for writing it out elsewhere (the save writer's thread): plain lists
    // without the name lookups, quick to take on the frame. Records are shared with the model,
    // which never changes a stored record in place.
    struct Snapshot {
        using Map = std::vector<std::pair<std::string, std::string>>;
        using Value = std::variant<float, int, bool, std::string, IntList, Map, std::shared_ptr<const SaveRecord>>;
        using Entry = std::vector<std::pair<std::string, Value>>;
        using Table = std::vector<std::pair<std::string, Entry>>;
        std::vector<std::pair<std::string, Table>> tables;

        // The text of the save file, into a buffer the caller keeps.
        void WriteText(std::string& out) const;
    };
    Snapshot TakeSnapshot() const;

    SaveStore() = default;
    SaveStore(const SaveStore&) = default;
    SaveStore& operator=(const SaveStore&) = default;

    // --- the file -----------------------------------------------------------------------------
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& FileName() const { return fileName_; }
    // Called at the end of every Load, also when the file did not parse (one slot; assigning
    // replaces the previous callback).
    void SetLoadedCallback(std::function<void()> callback) { loaded_ = std::move(callback); }

    // Reads the file of the current name in the persistent data folder and replaces the whole
    // model. On failure the model is left empty (every read fails) and the error flag is set.
    // Returns !HasError().
    bool Load();
    // Writes the whole model to the file of the current name, replacing it atomically.
    bool Save() const;
    // The same two without a file: the text of a save file.
    bool LoadFromText(std::string_view text);
    std::string ToText() const;
    // The same text into a buffer the caller keeps, so its room is reused from save to save.
    void WriteText(std::string& out) const;

    bool HasError() const { return error_; }
    const std::string& LastError() const { return lastError_; }
    bool IsLoaded() const { return isLoaded_; }
    void ClearLoaded() { isLoaded_ = false; }

    // --- values -------------------------------------------------------------------------------
    // The stored value; an entry lacking it gets the type's default added. False when the table
    // or the entry does not exist, or the name holds a value of another type.
    template <class T>
    bool Get(std::string_view table, std::string_view entry, std::string_view value, T& out);
    // The stored value, or false when the table, entry or value is absent (nothing added).
    template <class T>
    bool TryGet(std::string_view table, std::string_view entry, std::string_view value, T& out) const;
    // Replaces an existing value of that type; false (and no change) when it is absent.
    template <class T>
    bool Set(std::string_view table, std::string_view entry, std::string_view value, const T& v);
    // Adds or replaces the value, creating the table and the entry when needed.
    template <class T>
    void Add(std::string_view table, std::string_view entry, std::string_view value, const T& v);

    // Adds or replaces the value and moves it, its entry and its table to the front of the file,
    // where a quick look finds it without reading the rest (PeekInt).
    template <class T>
    void PutFirst(std::string_view table, std::string_view entry, std::string_view value, const T& v);
    // An integer of a save text found without building the model: stops at the value when the file
    // puts it early. False when the text is malformed before the value is found; true with
    // `found` false when it is well formed and lacks it.
    static bool PeekInt(std::string_view text, std::string_view table, std::string_view entry, std::string_view value,
                        int& out, bool& found, std::string* why = nullptr);

    bool RemoveEntry(std::string_view table, std::string_view entry);
    bool RemoveValue(std::string_view table, std::string_view entry, std::string_view value);
    bool TableExists(std::string_view table) const { return tables_.Contains(table); }
    bool EntryExists(std::string_view table, std::string_view entry) const;
    std::vector<std::string> EntriesOf(std::string_view table) const;
    std::vector<std::string> ValuesOf(std::string_view table, std::string_view entry) const;
    void AddTable(std::string_view table) { tables_.GetOrAdd(table); }
    // Every record of exactly type R in an entry, in the store's order.
    template <class R>
    std::vector<R> RecordsOf(std::string_view table, std::string_view entry) const;
    // Calls f(name, record) for every record of exactly type R in an entry, in the store's order,
    // until f returns false.
    template <class R, class F>
    void ForEachRecord(std::string_view table, std::string_view entry, F&& f) const;
    // How many values an entry holds (0 when it does not exist).
    std::size_t ValueCount(std::string_view table, std::string_view entry) const;
    void Clear() { tables_.Clear(); }

    // The record types a save file may hold; anything else makes the file unreadable.
    static std::unique_ptr<SaveRecord> MakeRecord(std::string_view recordType);

private:
    template <class T>
    static constexpr bool kIsRecord = std::is_base_of_v<SaveRecord, T>;
    template <class T>
    static Value ToValue(const T& v);
    template <class T>
    static bool FromValue(const Value& stored, T& out);

    OrderedMap<Table> tables_;
    std::string fileName_;
    std::function<void()> loaded_;
    bool error_ = false;
    bool isLoaded_ = false;
    std::string lastError_;
    mutable std::size_t lastTextSize_ = 0;  // sizes the next text up front
};

template <class T>
SaveStore::Value SaveStore::ToValue(const T& v) {
    if constexpr (kIsRecord<T>) return Value(std::shared_ptr<const SaveRecord>(std::make_shared<T>(v)));
    else return Value(v);
}

template <class T>
bool SaveStore::FromValue(const Value& stored, T& out) {
    if constexpr (kIsRecord<T>) {
        auto* rec = std::get_if<std::shared_ptr<const SaveRecord>>(&stored);
        if (!rec || !*rec) return false;
        const SaveRecord& record = **rec;
        if (typeid(record) != typeid(T)) return false;
        out = static_cast<const T&>(record);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        // A whole number written without a decimal point still reads as a float.
        if (auto* f = std::get_if<float>(&stored)) {
            out = *f;
            return true;
        }
        if (auto* i = std::get_if<int>(&stored)) {
            out = static_cast<float>(*i);
            return true;
        }
        return false;
    } else {
        auto* v = std::get_if<T>(&stored);
        if (!v) return false;
        out = *v;
        return true;
    }
}

template <class T>
bool SaveStore::Get(std::string_view table, std::string_view entry, std::string_view value, T& out) {
    Table* t = tables_.Find(table);
    if (!t) return false;
    Entry* e = t->Find(entry);
    if (!e) return false;
    Value* v = e->Find(value);
    if (!v) {
        out = T{};
        e->Put(value, ToValue(out));
        return true;
    }
    return FromValue(*v, out);
}

template <class T>
bool SaveStore::TryGet(std::string_view table, std::string_view entry, std::string_view value, T& out) const {
    const Table* t = tables_.Find(table);
    if (!t) return false;
    const Entry* e = t->Find(entry);
    if (!e) return false;
    const Value* v = e->Find(value);
    return v && FromValue(*v, out);
}

template <class T>
bool SaveStore::Set(std::string_view table, std::string_view entry, std::string_view value, const T& v) {
    Table* t = tables_.Find(table);
    if (!t) return false;
    Entry* e = t->Find(entry);
    if (!e) return false;
    Value* stored = e->Find(value);
    if (!stored) return false;
    T probe{};
    if (!FromValue(*stored, probe)) return false;
    *stored = ToValue(v);
    return true;
}

template <class T>
void SaveStore::Add(std::string_view table, std::string_view entry, std::string_view value, const T& v) {
    tables_.GetOrAdd(table).GetOrAdd(entry).Put(value, ToValue(v));
}

template <class R>
std::vector<R> SaveStore::RecordsOf(std::string_view table, std::string_view entry) const {
    std::vector<R> out;
    const Table* t = tables_.Find(table);
    if (!t) return out;
    const Entry* e = t->Find(entry);
    if (!e) return out;
    for (const auto& [name, v] : *e) {
        R r;
        if (FromValue(v, r)) out.push_back(std::move(r));
    }
    return out;
}

template <class R, class F>
void SaveStore::ForEachRecord(std::string_view table, std::string_view entry, F&& f) const {
    const Table* t = tables_.Find(table);
    if (!t) return;
    const Entry* e = t->Find(entry);
    if (!e) return;
    for (const auto& [name, v] : *e) {
        auto* rec = std::get_if<std::shared_ptr<const SaveRecord>>(&v);
        if (!rec || !*rec) continue;
        const SaveRecord& record = **rec;
        if (typeid(record) != typeid(R)) continue;
        if (!f(std::string_view(name), static_cast<const R&>(record))) return;
    }
}

template <class T>
void SaveStore::PutFirst(std::string_view table, std::string_view entry, std::string_view value, const T& v) {
    Table& t = tables_.GetOrAdd(table);
    Entry& e = t.GetOrAdd(entry);
    e.Put(value, ToValue(v));
    e.MoveToFront(value);
    t.MoveToFront(entry);
    tables_.MoveToFront(table);
}
