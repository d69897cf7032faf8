#include "game/core/save/SaveStore.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "game/core/save/CardboxRecord.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/CleaningFluidDeliveryRecord.h"
#include "game/core/save/FuelDeliveryRecord.h"
#include "game/core/save/FurnitureRecord.h"
#include "game/core/save/GymMachineRecord.h"
#include "game/core/save/SaveJson.h"
#include "game/core/save/SettingsRecord.h"
#include "game/core/save/ShelfRecord.h"
#include "game/core/save/WarehouseProductRecord.h"

using Json = nlohmann::ordered_json;

namespace {

// The key that marks a JSON object as a record rather than a text map. Map keys are ids written
// by the game, so they never start with "$".
constexpr const char* kTypeKey = "$type";

template <class R>
std::unique_ptr<SaveRecord> Make() {
    return std::make_unique<R>();
}

// Appends without the name search of operator[]: names within one entry are unique already.
void Append(Json& obj, const std::string& key, Json&& v) { obj.get_ref<Json::object_t&>().emplace_back(key, std::move(v)); }

Json ValueToJson(const SaveStore::Value& v) {
    struct Visitor {
        Json operator()(float f) const { return SaveJson::Float(f); }
        Json operator()(int i) const { return Json(i); }
        Json operator()(bool b) const { return Json(b); }
        Json operator()(const std::string& s) const { return Json(s); }
        Json operator()(const SaveStore::IntList& l) const { return Json(l); }
        Json operator()(const SaveStore::StringMap& m) const {
            Json o = Json::object();
            for (const auto& [k, s] : m) Append(o, k, Json(s));
            return o;
        }
        Json operator()(const std::shared_ptr<const SaveRecord>& r) const {
            Json o = Json::object();
            Append(o, kTypeKey, Json(std::string(r->RecordType())));
            r->Write(o);
            return o;
        }
    };
    return std::visit(Visitor{}, v);
}

// Reads one value; false (with a reason) for anything the save cannot hold.
bool JsonToValue(const Json& j, SaveStore::Value& out, std::string& why) {
    switch (j.type()) {
        case Json::value_t::boolean:
            out = j.get<bool>();
            return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            int i = 0;
            if (!SaveJson::ToInt(j, i)) {
                why = "integer out of range";
                return false;
            }
            out = i;
            return true;
        }
        case Json::value_t::number_float: {
            float f = 0;
            if (!SaveJson::ToFloat(j, f)) {
                why = "number out of range";
                return false;
            }
            out = f;
            return true;
        }
        case Json::value_t::string:
            out = j.get<std::string>();
            return true;
        case Json::value_t::array: {
            SaveStore::IntList list;
            list.reserve(j.size());
            for (const Json& e : j) {
                int i = 0;
                if (!SaveJson::ToInt(e, i)) {
                    why = "a list may hold only integers";
                    return false;
                }
                list.push_back(i);
            }
            out = std::move(list);
            return true;
        }
        case Json::value_t::object: {
            auto t = j.find(kTypeKey);
            if (t != j.end()) {
                if (!t->is_string()) {
                    why = "record type is not a text";
                    return false;
                }
                auto rec = SaveStore::MakeRecord(t->get_ref<const std::string&>());
                if (!rec) {
                    why = "unknown record type \"" + t->get<std::string>() + "\"";
                    return false;
                }
                if (!rec->Read(j)) {
                    why = "bad field in a " + t->get<std::string>();
                    return false;
                }
                out = std::shared_ptr<const SaveRecord>(std::move(rec));
                return true;
            }
            SaveStore::StringMap map;
            map.Reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!it->is_string()) {
                    why = "a map may hold only texts";
                    return false;
                }
                map.Put(it.key(), it->get<std::string>());
            }
            out = std::move(map);
            return true;
        }
        default:
            why = "unsupported value";
            return false;
    }
}

std::filesystem::path SlotPath(const std::string& fileName) {
    return std::filesystem::path(engine::Storage::PersistentDataPath()) / fileName;
}

}  // namespace

std::unique_ptr<SaveRecord> SaveStore::MakeRecord(std::string_view type) {
    using Factory = std::unique_ptr<SaveRecord> (*)();
    static const std::pair<std::string_view, Factory> kTypes[] = {
        {CardboxRecord::kRecordType, &Make<CardboxRecord>},
        {FurnitureRecord::kRecordType, &Make<FurnitureRecord>},
        {ShelfRecord::kRecordType, &Make<ShelfRecord>},
        {GymMachineRecord::kRecordType, &Make<GymMachineRecord>},
        {SettingsRecord::kRecordType, &Make<SettingsRecord>},
        {WarehouseProductRecord::kRecordType, &Make<WarehouseProductRecord>},
        {FuelDeliveryRecord::kRecordType, &Make<FuelDeliveryRecord>},
        {CleaningFluidDeliveryRecord::kRecordType, &Make<CleaningFluidDeliveryRecord>},
        {CartEntry::kRecordType, &Make<CartEntry>},
    };
    for (const auto& [name, make] : kTypes)
        if (name == type) return make();
    return nullptr;
}

std::string SaveStore::ToText() const {
    Json root = Json::object();
    for (const auto& [tname, table] : tables_) {
        Json t = Json::object();
        for (const auto& [ename, entry] : table) {
            Json e = Json::object();
            e.get_ref<Json::object_t&>().reserve(entry.Size());
            for (const auto& [vname, v] : entry) Append(e, vname, ValueToJson(v));
            Append(t, ename, std::move(e));
        }
        Append(root, tname, std::move(t));
    }
    return root.dump(1, '\t');
}

bool SaveStore::LoadFromText(std::string_view text) {
    tables_.Clear();
    error_ = false;
    lastError_.clear();
    OrderedMap<Table> tables;
    std::string why;
    try {
        Json root = Json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the file is not a JSON object");
        for (auto t = root.begin(); t != root.end() && why.empty(); ++t) {
            if (!t->is_object()) {
                why = "table \"" + t.key() + "\" is not an object";
                break;
            }
            Table& table = tables.GetOrAdd(t.key());
            for (auto e = t->begin(); e != t->end() && why.empty(); ++e) {
                if (!e->is_object()) {
                    why = "entry \"" + e.key() + "\" is not an object";
                    break;
                }
                Entry& entry = table.GetOrAdd(e.key());
                entry.Reserve(e->size());
                for (auto v = e->begin(); v != e->end(); ++v) {
                    Value value;
                    if (!JsonToValue(*v, value, why)) {
                        why = t.key() + "/" + e.key() + "/" + v.key() + ": " + why;
                        break;
                    }
                    entry.Put(v.key(), std::move(value));
                }
            }
        }
    } catch (const std::exception& ex) {
        why = ex.what();
    }
    if (!why.empty()) {
        error_ = true;
        lastError_ = why;
        return false;
    }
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

bool SaveStore::RemoveEntry(std::string_view table, std::string_view entry) {
    Table* t = tables_.Find(table);
    return t && t->Erase(entry);
}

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
