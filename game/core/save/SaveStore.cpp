/*
 * Turns the save model into JSON text and back, and handles the file around it. Saving walks
 * tables, entries and values through one templated writer that serves both the live model and a
 * snapshot, so both come out in the same layout. Loading pulls values from a reader one at a time
 * into a temporary model and swaps it in once the text has been accepted to its end. A separate
 * integer lookup walks the same three levels without building anything. Records appear as objects
 * whose first member names their type, and writer and reader both depend on that position.
 */
#include "game/core/save/SaveStore.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "game/core/save/CardboxRecord.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/CleaningFluidDeliveryRecord.h"
#include "game/core/save/FuelDeliveryRecord.h"
#include "game/core/save/FurnitureRecord.h"
#include "game/core/save/GymMachineRecord.h"
#include "game/core/save/SettingsRecord.h"
#include "game/core/save/ShelfRecord.h"
#include "game/core/save/WarehouseProductRecord.h"

namespace {

// The member that marks a JSON object as a record rather than a text map; the writer puts it
// first. Map keys are ids written by the game, so they never start with "$".
constexpr std::string_view kTypeKey = "$type";

// The record types a save file may hold, listed once.
template <class... R>
struct RecordTypes {
    // The fold tries the listed types in order and `||` stops it at the first match: the comma
    // expression creates the record and then yields true. With no match `out` stays null, which
    // callers must check. The names compared are the classes' kRecordType, which SAVE_RECORD takes
    // from the class name, so renaming a record class makes saves holding the old name unreadable.
    static std::unique_ptr<SaveRecord> Make(std::string_view type) {
        std::unique_ptr<SaveRecord> out;
        (void)((type == R::kRecordType ? (out = std::make_unique<R>(), true) : false) || ...);
        return out;
    }
    // The records of a file are created shared from the start: one allocation each, not two.
    static std::shared_ptr<SaveRecord> MakeShared(std::string_view type) {
        std::shared_ptr<SaveRecord> out;
        (void)((type == R::kRecordType ? (out = std::make_shared<R>(), true) : false) || ...);
        return out;
    }
};
using SavedRecordTypes = RecordTypes<CardboxRecord, FurnitureRecord, ShelfRecord, GymMachineRecord, SettingsRecord,
                                     WarehouseProductRecord, FuelDeliveryRecord, CleaningFluidDeliveryRecord, CartEntry>;

// Writes a model value or a snapshot value: both hold the same kinds, a text map either as the
// model's map or as a plain list of pairs.
template <class Variant>
void WriteValue(SaveWriter& w, const Variant& v) {
    std::visit(
        [&w](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            // The branches test exact types, and the last one takes whatever is left: StringMap
            // from the model and the list of pairs from a snapshot. A kind added to either variant
            // needs its own branch here, or it lands in the text map code.
            if constexpr (std::is_same_v<X, float>) w.Float(x);
            else if constexpr (std::is_same_v<X, int>) w.Int(x);
            else if constexpr (std::is_same_v<X, bool>) w.Bool(x);
            else if constexpr (std::is_same_v<X, std::string>) w.String(x);
            else if constexpr (std::is_same_v<X, SaveStore::IntList>) {
                w.BeginArray();
                for (int i : x) w.Int(i);
                w.EndArray();
            } else if constexpr (std::is_same_v<X, std::shared_ptr<const SaveRecord>>) {
                w.BeginObject();
                // The type has to come before the fields: ReadValue looks for it in the first
                // member only and takes an object that starts with another name for a text map.
                w.RawKey(kTypeKey);
                w.String(x->RecordType());
                x->Write(w);
                w.EndObject();
            } else {  // a text map
                w.BeginObject();
                for (const auto& [k, text] : x) {
                    w.Key(k);
                    w.String(text);
                }
                w.EndObject();
            }
        },
        v);
}

// The whole file: tables, entries and values by name, one value a line below the entries.
template <class Tables>
void WriteTables(std::string& out, const Tables& tables) {
    // The nesting here is fixed at three levels, table, entry, value, and LoadFromText and PeekInt
    // walk exactly these levels. A change of shape has to be made in all three.
    SaveWriter w(out, SaveWriter::Mode::Replace);
    w.BeginObject();
    for (const auto& [tname, table] : tables) {
        w.NewLine(1);
        w.Key(tname);
        w.BeginObject();
        for (const auto& [ename, entry] : table) {
            w.NewLine(2);
            w.Key(ename);
            w.BeginObject();
            for (const auto& [vname, v] : entry) {
                w.NewLine(3);
                w.Key(vname);
                WriteValue(w, v);
            }
            w.Break(2);
            w.EndObject();
        }
        w.Break(1);
        w.EndObject();
    }
    w.Break(0);
    w.EndObject();
    w.Break(0);
}

// Reads one value; false (the reader holds the reason) for anything the save cannot hold.
bool ReadValue(SaveReader& r, SaveStore::Value& out) {
    switch (r.Peek()) {
        case SaveReader::Kind::Number: {
            bool isInteger = false;
            std::int64_t i = 0;
            float f = 0;
            if (!r.ReadNumber(isInteger, i, f)) return false;
            // The way the number was written picks the stored kind: 2.5 becomes a float, 2 an int.
            // A float field that reads back as an int still works, because FromValue converts it
            // when a float is asked for.
            if (!isInteger) {
                out = f;
                return true;
            }
            // Checked in 64 bits before narrowing: 2147483647 is accepted, while 2147483648 fails
            // the load instead of wrapping to a negative number.
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return r.Fail("integer out of range");
            out = static_cast<int>(i);
            return true;
        }
        case SaveReader::Kind::Bool: {
            bool b = false;
            if (!r.ReadBool(b)) return false;
            out = b;
            return true;
        }
        case SaveReader::Kind::String: {
            std::string s;
            if (!r.ReadString(s)) return false;
            out = std::move(s);
            return true;
        }
        case SaveReader::Kind::Array: {
            SaveStore::IntList list;
            if (!r.BeginArray()) return false;
            while (r.NextElement()) {
                int i = 0;
                if (!r.ReadInt(i)) return false;
                list.push_back(i);
            }
            // NextElement gives false both at the closing bracket and on an error, so the reader
            // is asked which it was before the list is accepted.
            if (r.Failed()) return false;
            out = std::move(list);
            return true;
        }
        case SaveReader::Kind::Object: {
            if (!r.BeginObject()) return false;
            std::string key;
            // An object without members carries no type name, so `{}` is read as an empty text
            // map.
            if (!r.NextKey(key)) {
                if (r.Failed()) return false;
                out = SaveStore::StringMap{};
                return true;
            }
            if (key == kTypeKey) {
                std::string type;
                if (r.Peek() != SaveReader::Kind::String || !r.ReadString(type)) return r.Fail("record type is not a text");
                std::shared_ptr<SaveRecord> rec = SavedRecordTypes::MakeShared(type);
                if (!rec) return r.Fail("unknown record type \"" + type + "\"");
                // Fields absent from the file keep the values the record was constructed with.
                // ReadField has to consume the whole value, also for a name it does not know,
                // because the next NextKey continues from where it stopped.
                while (r.NextKey(key))
                    if (!rec->ReadField(key, r)) return r.Fail("bad field " + key + " in a " + type);
                if (r.Failed()) return false;
                // From here on the record is held as const and may be shared between the model and
                // its snapshots; a change goes in as a new record.
                out = std::shared_ptr<const SaveRecord>(std::move(rec));
                return true;
            }
            SaveStore::StringMap map;
            // The first key was already read to tell a map from a record, so its text is read
            // before NextKey is called again.
            do {
                std::string text;
                if (r.Peek() != SaveReader::Kind::String) return r.Fail("a map may hold only texts");
                if (!r.ReadString(text)) return false;
                map.Put(key, std::move(text));
            } while (r.NextKey(key));
            if (r.Failed()) return false;
            out = std::move(map);
            return true;
        }
        default:
            return r.Fail("unsupported value");
    }
}

std::filesystem::path SlotPath(const std::string& fileName) {
    return std::filesystem::path(engine::Storage::PersistentDataPath()) / fileName;
}

}  // namespace

// Gives null for a name outside the fixed list.
std::unique_ptr<SaveRecord> SaveStore::MakeRecord(std::string_view type) { return SavedRecordTypes::Make(type); }

std::string SaveStore::ToText() const {
    std::string out;
    // Room for the last text plus an eighth and 256 characters: after a text of 8000 that is 8000
    // + 1000 + 256 = 9256, and with no earlier text it is 256. The size is remembered in a mutable
    // member, so this const method still writes to the store and must not run on two threads at
    // once for the same store.
    out.resize(lastTextSize_ + lastTextSize_ / 8 + 256);
    WriteText(out);
    lastTextSize_ = out.size();
    return out;
}

void SaveStore::WriteText(std::string& out) const { WriteTables(out, tables_); }

void SaveStore::Snapshot::WriteText(std::string& out) const { WriteTables(out, tables); }

SaveStore::Snapshot SaveStore::TakeSnapshot() const {
    Snapshot snap;
    snap.tables.reserve(tables_.Size());
    for (const auto& [tname, table] : tables_) {
        // The reference stays valid while the table is filled, since the outer list grows only on
        // the next pass. The same holds for the entry below.
        Snapshot::Table& t = snap.tables.emplace_back(tname, Snapshot::Table{}).second;
        t.reserve(table.Size());
        for (const auto& [ename, entry] : table) {
            Snapshot::Entry& e = t.emplace_back(ename, Snapshot::Entry{}).second;
            e.reserve(entry.Size());
            for (const auto& [vname, v] : entry) {
                // Text maps are flattened into pairs and the other kinds are copied as they are.
                // For a record that copies just the pointer, so a later Set or Add in the model
                // swaps its own pointer and leaves the snapshot with the old record.
                e.emplace_back(vname, std::visit(
                                          [](const auto& x) {
                                              if constexpr (std::is_same_v<std::decay_t<decltype(x)>, StringMap>)
                                                  return Snapshot::Value(Snapshot::Map(x.begin(), x.end()));
                                              else return Snapshot::Value(x);
                                          },
                                          v));
            }
        }
    }
    return snap;
}

bool SaveStore::LoadFromText(std::string_view text) {
    // The old model goes first and the new one is built in a local, so a failure at any point
    // leaves the store empty rather than half loaded.
    tables_.Clear();
    error_ = false;
    lastError_.clear();
    OrderedMap<Table> tables;
    SaveReader r(text);
    std::string tkey, ekey, vkey;
    if (r.Peek() != SaveReader::Kind::Object) r.Fail("the file is not a JSON object");
    else r.BeginObject();
    while (!r.Failed() && r.NextKey(tkey)) {
        if (r.Peek() != SaveReader::Kind::Object) {
            r.Fail("table \"" + tkey + "\" is not an object");
            break;
        }
        Table& table = tables.GetOrAdd(tkey);
        r.BeginObject();
        // A break out of the value loop lands here with the reader already failed, so NextKey must
        // answer false in that state for the walk to end.
        while (r.NextKey(ekey)) {
            if (r.Peek() != SaveReader::Kind::Object) {
                r.Fail("entry \"" + tkey + "/" + ekey + "\" is not an object");
                break;
            }
            Entry& entry = table.GetOrAdd(ekey);
            r.BeginObject();
            while (r.NextKey(vkey)) {
                Value value;
                if (!ReadValue(r, value)) {
                    r.Fail("");
                    // Holds the path to the bad value, such as "table/entry/value: "; the reader's
                    // own reason is appended at the end. Errors found outside a value get no path.
                    lastError_ = tkey + "/" + ekey + "/" + vkey + ": ";
                    break;
                }
                entry.Put(vkey, std::move(value));
            }
        }
    }
    if (!r.Failed() && !r.AtEnd()) r.Fail("text after the end of the save");
    if (r.Failed()) {
        error_ = true;
        lastError_ += r.Error();
        return false;
    }
    // Lets the first ToText after a load size its buffer from the text just read.
    lastTextSize_ = text.size();
    tables_ = std::move(tables);
    return true;
}

bool SaveStore::Load() {
    std::string text;
    bool ok = false;
    if (!engine::Storage::ReadFile(SlotPath(fileName_).string(), text)) {
        tables_.Clear();
        error_ = true;
        lastError_ = "cannot read the file";
    } else {
        ok = LoadFromText(text);
    }
    if (!ok) engine::Log::Warning("[SaveStore] " + fileName_ + " is unreadable: " + lastError_);
    // Set after a failed load too, so "loaded" means the attempt is over. The flag and the error
    // state are in place before the callback runs, which lets it check HasError().
    isLoaded_ = true;
    if (loaded_) loaded_();
    return ok;
}

bool SaveStore::Save() const {
    if (!engine::Storage::WriteFileAtomic(SlotPath(fileName_).string(), ToText())) {
        engine::Log::Error("[SaveStore] could not write " + fileName_);
        return false;
    }
    return true;
}

bool SaveStore::PeekInt(std::string_view text, std::string_view table, std::string_view entry, std::string_view value, int& out,
                        bool& found, std::string* why) {
    found = false;
    SaveReader r(text);
    std::string tkey, ekey, vkey;
    // Passes the result through and copies the reader's reason to `why` on failure, when the
    // caller asked for one.
    auto done = [&](bool ok) {
        if (!ok && why) *why = r.Error();
        return ok;
    };
    if (r.Peek() != SaveReader::Kind::Object) return done(r.Fail("the file is not a JSON object"));
    r.BeginObject();
    while (r.NextKey(tkey)) {
        // A table of the right name that is not an object is skipped like a foreign one, so the
        // result is "not found" rather than an error. Entries and values of the wrong kind are
        // treated the same way.
        if (tkey != table || r.Peek() != SaveReader::Kind::Object) {
            if (!r.SkipValue()) return done(false);
            continue;
        }
        r.BeginObject();
        while (r.NextKey(ekey)) {
            if (ekey != entry || r.Peek() != SaveReader::Kind::Object) {
                if (!r.SkipValue()) return done(false);
                continue;
            }
            r.BeginObject();
            while (r.NextKey(vkey)) {
                if (vkey == value && r.Peek() == SaveReader::Kind::Number) {
                    if (!r.ReadInt(out)) return done(false);
                    found = true;
                    // Returns at once, leaving the rest of the text unchecked: true here does not
                    // mean that the whole save would load.
                    return true;
                }
                if (!r.SkipValue()) return done(false);
            }
        }
    }
    if (!r.Failed() && !r.AtEnd()) r.Fail("text after the end of the save");
    return done(!r.Failed());
}

std::size_t SaveStore::ValueCount(std::string_view table, std::string_view entry) const {
    const Table* t = tables_.Find(table);
    if (!t) return 0;
    const Entry* e = t->Find(entry);
    // An empty entry and a missing one both give 0; EntryExists tells them apart.
    return e ? e->Size() : 0;
}

// The table stays even when its last entry goes. True only when something was removed.
bool SaveStore::RemoveEntry(std::string_view table, std::string_view entry) {
    Table* t = tables_.Find(table);
    return t && t->Erase(entry);
}

// The entry stays even when it becomes empty, so a later Get of the value adds the default again,
// whereas after RemoveEntry it fails.
bool SaveStore::RemoveValue(std::string_view table, std::string_view entry, std::string_view value) {
    Table* t = tables_.Find(table);
    if (!t) return false;
    Entry* e = t->Find(entry);
    return e && e->Erase(value);
}

bool SaveStore::EntryExists(std::string_view table, std::string_view entry) const {
    const Table* t = tables_.Find(table);
    return t && t->Contains(entry);
}

// The names are copies, so the caller can remove entries while going through the list. A missing
// table gives an empty list, just as an empty one does.
std::vector<std::string> SaveStore::EntriesOf(std::string_view table) const {
    std::vector<std::string> out;
    if (const Table* t = tables_.Find(table))
        for (const auto& [name, e] : *t) out.push_back(name);
    return out;
}

std::vector<std::string> SaveStore::ValuesOf(std::string_view table, std::string_view entry) const {
    std::vector<std::string> out;
    if (const Table* t = tables_.Find(table))
        if (const Entry* e = t->Find(entry))
            for (const auto& [name, v] : *e) out.push_back(name);
    return out;
}
